#pragma once
// The network type codes' keywords (the word after "type" in text network
// files) and the type of the current network.

// The type code of the current network; a creator sets it as soon as the
// network record exists, the loaders after each load.
extern int gCurrentNetworkType;

inline constexpr int kNetTypeCount = 7;

// Keywords by type code: "MLP", "RBF", "Kohonen", "Linear", "Probabilistic",
// "Regression", "Simple recurrent".
extern const char* const gNetTypeKeywords[kNetTypeCount];

// The keyword of a type code; "" for a code outside the table.
const char* NetTypeKeyword(int type);
// The display name of a type code (message 4083's list); "" for a code
// outside the table or before the lists are loaded.
const char* NetTypeDisplayName(int type);
// The type code whose keyword equals the text exactly (case-sensitive), or
// the multilayer perceptron's (0) when none does.
int NetTypeFromKeyword(const char* text);
