#pragma once
// A session that ends without closing (killed, a power cut) leaves its
// network set's working file in the temporary folder, index and all. The
// next start offers each such set that no running session holds, newest
// first: recovered, it becomes the current set, unsaved, with every network
// whose record reads back whole.

// Asks about each left-over set in turn; stops at the first one recovered or
// left for later.
void OfferNetworkSetRecovery();
