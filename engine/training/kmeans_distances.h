#pragma once
// The distance pass of K-means: each case to its nearest centre, by the sums
// of squared differences as they are added up term by term (the lowest
// index among equal sums).
#include <algorithm>
#include <vector>

// The squared Euclidean distance of a and b over n values, given up as soon
// as its partial sum passes `bound` (the value returned is then > bound but
// not the full sum; a value <= bound is the full sum, summed in index
// order): the nearest-centre searches need no more.
double SquaredDistanceBelow(const double* a, const double* b, int n, double bound);
// The index of the centre (count rows of n values, one after another)
// nearest to x; a tie keeps the lower index. Its squared distance into
// *distance when given.
int NearestCentre(const double* x, const double* centres, int count, int n, double* distance = nullptr);
// The nearest centre of x (count rows of n values); previous (or -1) is the
// case's last centre, whose distance, taken first, cuts most other sums
// short.
int NearestByExactSums(const double* x, const double* centres, int count, int n, int previous);

// Cases whose distances to every centre are taken by one matrix product:
// enough that the set-up per call does not count, few enough that a pass
// has several blocks for every thread (256), and a block of products of at
// most 2 MB. The assignment does not depend on the cut.
inline int DistanceBlockCases(int centres) { return std::clamp(262144 / std::max(centres, 1), 16, 256); }

// The pass in blocks of cases, the blocks on every core (each case's
// assignment is its own, the same on any number of threads): |x|^2 - 2 x.c + |c|^2 for every centre from
// one product of the block with the centres, each within a bound of the
// exact sum. Where only one centre can be nearest within the bounds it is
// the nearest; otherwise the exact sums of all centres decide, so the
// assignment is exactly the one of the sums.
class BlockedDistances {
public:
    // False when the work arrays do not fit in memory (or there is nothing
    // to multiply): the exact sums alone must then serve.
    bool Prepare(const double* const* rows, int cases, int n, int count);
    // Assigns every case to its nearest centre, a block at a time; true when
    // any case changed its centre.
    bool AssignAll(const double* const* rows, int cases, int n, const double* centres, int count, int* assignment);

private:
    // A worker's rows of the block and their products with the centres.
    struct Scratch {
        std::vector<double> block, products;
    };
    bool AssignBlock(Scratch& scratch, const double* const* rows, int c0, int cases, int n, const double* centres,
                     int count, int* assignment);

    std::vector<Scratch> scratch_;  // one per thread
    std::vector<double> caseNorms_, centreNorms_;
    double tolerance_ = 0.0, largestCentre_ = 0.0;
    int blockCases_ = 0;
};
