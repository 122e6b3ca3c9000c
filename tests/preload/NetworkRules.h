#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Gives the folder (and what is under it) the rules of a network share: "nfs" or "smb"; any other
// word, or none, takes them away.
void tavelor_network_rules(const char* rules, const char* folder);

#ifdef __cplusplus
}
#endif
