# Reads the import tables of the shipped programs (PROGRAMS, a list) with OBJDUMP and fails on
# any function that takes or gives text in the ANSI code page: on a Windows whose code page is
# not the publisher's, such a call turns names and texts into other letters, or into "?". The
# Win32 ones end in "A"; the C run-time's narrow calls below read paths, the command line and
# the environment through the same code page.
set(narrow_runtime
  __getmainargs __p__acmdln _acmdln __p___argv __initenv __p__environ
  fopen _fsopen freopen _open _sopen _creat _access _chmod _mkdir _rmdir _chdir _getcwd
  _unlink remove rename _stat _stat32 _stat64 _stati64 _findfirst _findfirst32 _findfirst64
  _findfirsti64 _findnext _findnext32 _findnext64 _findnexti64 _fullpath _utime _utime32
  _utime64 getenv _putenv system _popen _spawnv _spawnvp _execv _execvp tmpnam _tempnam _mktemp)
set(found)
foreach(program ${PROGRAMS})
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT dump MATCHES "DLL Name")
    message(FATAL_ERROR "cannot read the import table of ${program}")
  endif()
  string(REPLACE "\n" ";" lines "${dump}")
  set(dll "")
  foreach(line ${lines})
    if(line MATCHES "DLL Name: (.*)$")
      set(dll "${CMAKE_MATCH_1}")
    elseif(dll AND line MATCHES "^\t[0-9a-f]+\t *[0-9]+ +([A-Za-z_0-9]+)$")
      set(name "${CMAKE_MATCH_1}")
      list(FIND narrow_runtime "${name}" runtime_index)
      if(name MATCHES "[a-z0-9]A$" OR NOT runtime_index EQUAL -1)
        get_filename_component(short ${program} NAME)
        list(APPEND found "${short}: ${name} (${dll})")
      endif()
    endif()
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "ANSI text functions imported:\n  ${found}")
endif()
message(STATUS "no ANSI text function imported by: ${PROGRAMS}")
