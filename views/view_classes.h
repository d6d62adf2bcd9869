#pragma once
// Registers the window classes of the matrix, graph, bar chart and canvas
// views (start-up); 1 when all are there afterwards.
int KagRegisterViewClasses();
