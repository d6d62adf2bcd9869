#pragma once
// What the views of the run results share to size and empty their stores:
// a matrix model's size with its view redrawn, and a container's memory
// given back.
#include "views/matrix_model.h"

// Gives a container's memory back (clear keeps it).
template <class T>
void ReleaseStorage(T& v)
{
    T().swap(v);
}

// Gives the matrix model of the named view its size, and redraws the view
// when asked.
void SetMatrixSize(MatrixModel& model, const char* name, int columns, int rows, bool refresh);
