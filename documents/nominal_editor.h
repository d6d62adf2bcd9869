#pragma once
// The nominal value editor (":Attribute Type"): the name of one variable and
// the list of its nominal values, over whatever pair of arrays its caller
// puts into the context. The pattern set, the new-network design and the
// network each open it on their own arrays with their own callbacks.
#include <string>
#include <vector>

#include "views/matrix_model.h"

struct KaParameter;

// What the context's arrays belong to. The current pattern set and the
// current network may be replaced or closed while the window is open; their
// arrays are never used after that.
enum class AttributeOwner { None, PatternSet, Network, Caller };

// The context the opener sets (through AttributeEditorSetContext).
extern AttributeOwner gAttributeOwner;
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

// Puts the arrays, their owner and the callbacks into the context.
void AttributeEditorSetContext(AttributeOwner owner, std::vector<std::string>* names,
                               std::vector<std::vector<std::string>>* lists, int count, void (*apply)(),
                               void (*refresh)());
// The pattern set or the network was replaced, reshaped or closed: a context
// over it takes the current one's arrays (none when there is none) and the
// fields are loaded again.
void AttributeEditorFollowDocuments();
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
