// One header of the tree, included by a target that links one library (see CMakeLists.txt):
// whether it compiles says whether the include paths let that library's users see the header.
#include PROBE_HEADER

int probe_anchor = 0;
