#pragma once
// The new-network design: the shape of a network before it is built - its
// design type, layer table and variable lists with their conversions. The
// new-network dialog edits it, the automatic designers fill it and the
// creators build from it.
#include <string>
#include <vector>

struct PatternSet;

// Design type index (not the network type code).
enum NetDesignType {
    kDesignMlp = 0,
    kDesignKohonen = 1,
    kDesignRbf = 2,
    kDesignLinear = 3,
    kDesignProbabilistic = 4,
    kDesignRegression = 5,
    kDesignRecurrent = 6
};

inline constexpr int kDesignMaxLayers = 128;
// The most units (and display width) a layer record holds: its counts are
// 32-bit integers.
inline constexpr int kMaxLayerUnits = 2147483647;

extern int gNewnetType;       // "newnet_type": NetDesignType
extern int gNewnetNoLayers;   // "newnet_no_layers": rows of the layer table in use, 1..128
extern int gNewnetInputs;     // "newnet_inputs": input variables
extern int gNewnetOutputs;    // "newnet_outputs": output variables
extern int gNewnetVarCount;   // inputs + outputs: the length of every variable list
extern int gNewnetSteps;      // "newnet_steps": at least 1
extern int gNewnetLookahead;  // "newnet_lookahead": at least 0

// Per variable, inputs first.
extern std::vector<std::string> gNewnetVarNames;                  // empty = no name
extern std::vector<std::vector<std::string>> gNewnetVarNominals;  // empty = numeric
extern std::vector<double> gNewnetVarConversion;                  // conversion table index
extern std::vector<double> gNewnetVarSetting1;                    // missing-value policy index
extern std::vector<double> gNewnetVarSetting2;                    // conversion parameter 1
extern std::vector<double> gNewnetVarSetting3;                    // conversion parameter 2

// Input-layer and output-layer sizes derived from the variables.
extern int gNewnetInputUnits;
extern int gNewnetOutputUnits;

// The layer table: units and display width per layer (whole parts are
// used), 128 rows each once allocated; empty while absent. Rows beyond
// gNewnetNoLayers keep their values.
extern std::vector<double> gNewnetLayerUnits;
extern std::vector<double> gNewnetLayerWidths;

// The number of layers the creators build (rows left after empty rows of the
// layer table were dropped).
extern int gCreateLayerCount;

// Allocates both layer tables (units 0, widths 1) unless they exist; on
// failure shows message 20 as information and leaves them absent.
void NetDesignAllocLayerTables();
// Builds the variable lists from the pattern set's inputs and outputs; with
// no pattern set, or one without inputs, only gives the first output of a
// Kohonen or probabilistic design its two placeholder values.
void NetDesignSetupVars(const PatternSet* set);
// Replaces the variable lists by inputs + outputs variables without names or
// values, converted Minimax, settings 0, 0 and 1.0. Returns 1, or 0 after
// message 20 with the design emptied (no variables).
int NetDesignResetVars(int inputs, int outputs);
// Recomputes the input and output units, writes them into the first and the
// last row in use and repairs the table.
void NetDesignUnitCounts();
// Free every nominal list (respectively name) and the list itself.
void NetDesignFreeNominals();
void NetDesignFreeNames();
