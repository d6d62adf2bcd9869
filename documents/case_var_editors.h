#pragma once
// The case and variable editors: windows of fields and buttons that add,
// move, copy and delete blocks of cases or variables of the current pattern
// set by number, rename a case, and put a block into a subset or a role.
// Every handler returns 0; without a pattern set each shows message 2.
#include <string>

struct KaParameter;
struct KagParameter;

// Case editor fields (case numbers from 1; the insertion point is the
// number of cases before it).
extern int gCaseEditNo, gCaseEditFrom, gCaseEditTo, gCaseEditInsert, gCaseEditExtras;
extern std::string gCaseEditName, gCaseEditFromName, gCaseEditToName, gCaseEditInsertName;
// Variable editor fields.
extern int gVarEditFrom, gVarEditTo, gVarEditInsert, gVarEditExtras;
extern std::string gVarEditFromName, gVarEditToName, gVarEditInsertName;

// Bring the fields within the set's size and show the names they point at.
void CaseEditClampFields();
void VarEditClampFields();

// Change notices (also the pattern matrix's after its rows or columns
// changed): the set's data changed, these fields follow and every control is
// shown again; after cases were inserted, deleted or renamed, and after
// variables were.
void NotifyPatternsEdited(KagParameter* control);
void NotifyPatternSetChanged(KagParameter* control);

int OnCaseEditField(KaParameter* row);
int OnVarEditField(KaParameter* row);

int OnCaseEditAdd(KaParameter* row);
int OnCaseEditMove(KaParameter* row);
int OnCaseEditCopy(KaParameter* row);
int OnCaseEditDelete(KaParameter* row);
int OnCaseEditName(KaParameter* row);
int OnCaseEditTrain(KaParameter* row);
int OnCaseEditVerification(KaParameter* row);
int OnCaseEditTest(KaParameter* row);
int OnCaseEditIgnore(KaParameter* row);

int OnVarEditAdd(KaParameter* row);
int OnVarEditMove(KaParameter* row);
int OnVarEditCopy(KaParameter* row);
int OnVarEditDelete(KaParameter* row);
int OnVarEditInput(KaParameter* row);
int OnVarEditOutput(KaParameter* row);
int OnVarEditIo(KaParameter* row);
int OnVarEditIgnore(KaParameter* row);
