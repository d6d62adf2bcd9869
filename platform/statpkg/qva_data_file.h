#pragma once
// The statistics package's data-file library, as the workbench uses it: a
// data file is known by a handle (0 = none); variables are numbered from 1
// (16-bit), cases from 1 (32-bit); every value is a double. The functions
// return 1 for success and 0 for failure. The file format is described in
// docs/statpkg-data-file.md.
#include <cstddef>
#include <cstdint>
#include <string>

using QvaHandle = int;

// Opens an existing file: its head, variables and case names are read and
// checked at once, its values case by case as they are asked for (a read
// that fails then makes the getter answer 0). 0 when it cannot be read or is
// damaged (QvaLastError() then says why).
QvaHandle QvaOpenFile(const std::string& name);
// A new file of that shape, written by QvaCloseFile; 0 for a bad shape.
QvaHandle QvaCreateFile(std::int16_t variables, std::int32_t cases, const std::string& name);
// A new file of that shape written as its cases come: every attribute and
// case name is set first, then the cases with QvaSetCaseData in order, each
// once; the file is put in place by QvaCloseFile when every case was
// written. No copy of the values is held. 0 for a bad shape.
QvaHandle QvaCreateStreamedFile(std::int16_t variables, std::int32_t cases, const std::string& name);
// Releases the handle. A created file is written then (beside its
// destination, put in place only when complete); 0 when that failed.
std::int16_t QvaCloseFile(QvaHandle file);
// Releases the handle without writing anything (a created file is dropped).
void QvaAbandonFile(QvaHandle file);
// Why the last open or close failed.
const std::string& QvaLastError();
// Whether the last failed open found the file unreadable (1) or damaged (0).
int QvaLastOpenUnreadable();
// Whether the last open, create or close failed for want of memory.
int QvaLastOutOfMemory();

std::int16_t QvaGetNVars(QvaHandle file);
std::int32_t QvaGetNCases(QvaHandle file);
std::int16_t QvaGetFileHeader(QvaHandle file, std::string& header);
std::int16_t QvaSetFileHeader(QvaHandle file, const std::string& header);
// Short names hold at most 8 characters, long names and label long texts 128.
std::int16_t QvaGetVarName(QvaHandle file, std::int16_t variable, std::string& name);
std::int16_t QvaSetVarName(QvaHandle file, std::int16_t variable, const std::string& name);
std::int16_t QvaGetVarLongName(QvaHandle file, std::int16_t variable, std::string& name);
std::int16_t QvaSetVarLongName(QvaHandle file, std::int16_t variable, const std::string& name);
std::int16_t QvaGetVarFormat(QvaHandle file, std::int16_t variable, std::int16_t format[4]);
std::int16_t QvaSetVarFormat(QvaHandle file, std::int16_t variable, const std::int16_t format[4]);
std::int16_t QvaGetVarMD(QvaHandle file, std::int16_t variable, double& code);
std::int16_t QvaSetVarMD(QvaHandle file, std::int16_t variable, double code);
// Case names are all of one length, blank-padded; 0 = the file has none.
std::int16_t QvaGetCaseNameLength(QvaHandle file, std::int16_t& length);
std::int16_t QvaSetCaseNameLength(QvaHandle file, std::int16_t length);
std::int16_t QvaGetCaseName(QvaHandle file, std::int32_t c, std::string& name);
std::int16_t QvaSetCaseName(QvaHandle file, std::int32_t c, const std::string& name);
// A whole case: one double per variable in variable order.
std::int16_t QvaGetCaseData(QvaHandle file, std::int32_t c, double* values);
std::int16_t QvaSetCaseData(QvaHandle file, std::int32_t c, const double* values);
std::int16_t QvaGetData(QvaHandle file, std::int16_t variable, std::int32_t c, double& value);
std::int16_t QvaSetData(QvaHandle file, std::int16_t variable, std::int32_t c, double value);
std::int16_t QvaGetNumVarLabels(QvaHandle file, std::int16_t variable, std::int16_t& count);
std::int16_t QvaGetVarLabelByIndex(QvaHandle file, std::int16_t variable, std::int16_t index, double& value,
                                   std::string& text, std::string& longText);
std::int16_t QvaAddLabel(QvaHandle file, std::int16_t variable, double value, const std::string& text,
                         const std::string& longText);

// The format check on its own: 1 when the bytes are a whole, sound data
// file (the fuzz target and the tests call it directly).
int QvaCheckBytes(const unsigned char* bytes, std::size_t size, std::string& error);
