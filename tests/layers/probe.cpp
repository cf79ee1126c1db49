// Compiled, never linked, by the layer checks, with the include folders of one layer's library.
// TARVION_PROBE_HEADER names the one header a check is about. Without TARVION_PROBE_ABSENT the
// header must be found and compile; with it the probe compiles only while the header is not
// found. That is asked with __has_include, which searches as #include does and which every
// compiler answers alike, where their messages for a missing header differ.
#ifdef TARVION_PROBE_ABSENT
#if __has_include(TARVION_PROBE_HEADER)
#error "the probed header is reachable from this layer"
#endif
#else
#include TARVION_PROBE_HEADER
#endif
