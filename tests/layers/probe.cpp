// Compiled, never linked, by the layer checks: includes the one header the check names, with
// the include folders one layer's library hands to whatever links it.
#include TARVION_PROBE_HEADER
