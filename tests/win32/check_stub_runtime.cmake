# Reads the installer's link map (MAP) and fails when the program holds a part of the run-time it
# is built to leave out: any of them brings tens of KB back into every download, and the build
# succeeds all the same (a first-use local static, a throwing run-time function, a printf).
file(READ ${MAP} map)
# "archive(member)" as the map names it; the reason a member is unwanted.
set(unwanted
  "libpthread.a(|the thread library (winpthreads), brought by a thread-safe local static or a throw"
  "libgcc_eh.a(|the unwinder, brought by the exception runtime"
  "libstdc++.a(eh_|the exception runtime, brought by a throwing run-time function"
  "libstdc++.a(string-inst.o)|the run-time's prebuilt std::string, built with exceptions"
  "libstdc++.a(cow-string-inst.o)|the run-time's exception classes and their strings"
  "mingw_pformat.o)|the C99 printf, brought by a printf-family call")
set(found)
foreach(entry ${unwanted})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 member)
  list(GET parts 1 reason)
  string(FIND "${map}" "${member}" at)
  if(NOT at EQUAL -1)
    list(APPEND found "${member}: ${reason}")
  endif()
endforeach()
if(found)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "the installer links run-time parts it should not (see ${MAP}):\n  ${found}")
endif()
message(STATUS "the installer links none of the run-time parts it leaves out")
