// One include, compiled by the layer check with the include roots and links of one layer:
// it builds exactly when that layer may include CP_PROBE_HEADER.
#include CP_PROBE_HEADER
