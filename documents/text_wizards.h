#pragma once
// The windows that choose how a delimited text file is read (":Import
// Wizard") and written (":Export Wizard"): their preview matrix and the
// handlers of their fields and buttons.
#include <string>
#include <vector>

#include "views/matrix_model.h"

struct KaParameter;

// The preview matrix, 2 columns by 2 rows, never edited.
MatrixModel ImportWizMatrixModel();
extern MatrixModel gImportWizMatrixModel;

// The separator choice sets gTextSeparator, then the preview is read again.
int OnImportWizDelim(KaParameter* parameter);
// The missing mark and the name switches read the preview again.
int OnImportWizOptions(KaParameter* parameter);
// Reads the file into a new pattern set and closes the wizard.
int OnImportWizRun(KaParameter* parameter);
// Writes the pattern set with the chosen layout and closes the wizard.
int OnExportWizRun(KaParameter* parameter);
