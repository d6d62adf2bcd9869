#pragma once
// The C-source template: numbered text pieces, stored disguised in the
// binary file "ctemplate.bin" beside the program, and the piece numbers the
// generator merges.
#include <string>
#include <vector>

// The pieces as plain texts after CodegenLoadTemplates; a piece whose index
// is not below the count merges as nothing.
extern std::vector<std::string> gCodegenTemplates;
extern int gCodegenTemplateCount;

// The pieces the generator merges, by number.
enum CodegenPiece {
    kPieceOpening = 0,
    kPieceThresholds = 2,
    kPieceWeights = 3,
    kPieceClassLabels = 4,
    kPieceAfterLayers = 5,
    kPieceClosing = 6,
    kPieceHarness = 7,
    kPieceInputFirst = 8,        // + input code 0..7
    kPieceInputNormFirst = 16,   // + input normalisation 0..2
    kPiecePspFirst = 19,         // + PSP 0..2
    kPieceActivationFirst = 22,  // + activation 0..9
    kPieceLayerFunction = 32,
    kPieceOutputFirst = 33,      // + output code 0..13
    kPieceOutputNormFirst = 47,  // + output normalisation 0..5
    kCodegenPieceCount = 53,     // a template file holds at least this many
};

// The template file's name in the program folder.
inline constexpr const char* kCodegenTemplateFile = "ctemplate.bin";
// The template file of the program folder (gProgramDir), or of the current
// folder when the program folder is not known.
std::string CodegenTemplatePath();

// Reads the template file: an int32 count (at least kCodegenPieceCount),
// then a string array of that many disguised pieces; restores each. Returns
// 1; 0 when the file cannot be opened or read, or holds too few pieces (the
// loaded pieces are then emptied). Shows nothing: the generator reports.
int CodegenLoadTemplates(const std::string& path);
// Restores one piece in place: cut at its first zero byte, then each byte
// less its key byte; the text ends at a restored zero byte, if any.
void CodegenUnscrambleTemplate(std::string& piece);
// Releases the loaded pieces.
void CodegenFreeTemplates();
