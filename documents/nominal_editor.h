#pragma once
// The nominal value editor (":Attribute Type"): the name of one variable and
// the list of its nominal values, over whatever pair of arrays its caller
// puts into the context. The pattern set, the new-network design and the
// network each open it on their own arrays with their own callbacks.
#include <string>
#include <vector>

#include "views/matrix_model.h"

struct KaParameter;

// The context the opener sets.
extern std::vector<std::string>* gAttributeNames;
extern std::vector<std::vector<std::string>>* gAttributeLists;  // empty list = numeric
extern int gAttributeVariableCount;
extern void (*gAttributeApply)();    // after a value list changed
extern void (*gAttributeRefresh)();  // after the variable's name changed

// Fields of the window.
extern int gAttributeNo;  // variable edited, from 1
extern std::string gAttributeName;
extern int gAttributeValue;  // selected value from 1; 0 for a numeric variable
extern std::string gAttributeLabel;
extern int gAttributeNoNoms;

// Loads the fields from the variable "attribute_no" points at.
int AttributeEditorLoad(KaParameter* row);
int OnAttributeName(KaParameter* row);
int OnAttributeValue(KaParameter* row);
int OnAttributeLabel(KaParameter* row);
int OnAttributeDelete(KaParameter* row);

// Opening on the current pattern set: from the pattern matrix's column
// header (the clicked column) and from the variable editor's menu command.
int PatMenuEditNominal(const MatrixMenu& items);
int OnVarEditNamenom(KaParameter* row);
// The pattern set's callbacks.
void AttributeEditorApply();
void AttributeEditorRefresh();
// When the editor works on the current set's lists, follows its variable
// count and reloads.
void AttributeEditorFollowSet();
