#pragma once
// The progress tick of a genetic-algorithm run, which the engine's steps, the
// population's evaluation and the input selection's evaluations call between
// genomes. It reads only the run's settings and slots, so the population
// below the engine can call it.

// Stage -2 resets the stage without pumping, -1 keeps the last one; 1 = stop.
int RunProgressTick(int stage);
