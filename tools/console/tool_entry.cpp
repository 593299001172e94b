// The entry of each tool (see tool_main.h): the arguments as UTF-8, from the wide command line
// on Windows.
#include "tools/console/tool_main.h"

#ifdef _WIN32
#include "text/wide.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(Narrow(argv[i]));
    return ToolMain(arguments);
}
#else
int main(int argc, char** argv) { return ToolMain(std::vector<std::string>(argv, argv + argc)); }
#endif
