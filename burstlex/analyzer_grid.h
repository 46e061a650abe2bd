// The pulse position codings' grid of space lengths: four or sixteen lengths on an even step from
// the shortest. The step is swept and the closest fit chosen, then the base and step are fitted
// to every space, so that captures of one code give one grid.
#ifndef BURSTLEX_ANALYZER_GRID_H_
#define BURSTLEX_ANALYZER_GRID_H_

#include <vector>

#include "burstlex/analyzer_irp.h"

namespace burstlex {

// How spaceGrid sweeps the steps: judging each first on its sum of squared distances, found for
// every step in one pass (the decoder's way), or every step on every space, for tests that hold the
// bounded sweep to the same grids.
enum class GridSearch { kBounded, kExhaustive };

// Space lengths on an even grid from the shortest: four of them (two bits a symbol) or up to
// sixteen (four bits), at least three (four) of them seen. The step is the one, in a sweep of
// steps, whose grid the spaces fit closest (relative to the step, so that half the step, which
// every grid fits as well, loses); a pulse-distance code fits a grid of two lengths. On success
// `coding` is kPosition4 or kPosition16 and the grid's lengths are grid_base + n * grid_step.
bool spaceGrid(const std::vector<double>& spaces, BitCoding* coding, double* grid_base,
               double* grid_step, GridSearch search = GridSearch::kBounded);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_GRID_H_
