# Reads the import tables of the elevated programs (PROGRAMS: a list of program|manifest pairs)
# with OBJDUMP and fails on any DLL that Windows would look for beside the program first. Only
# these are safe to import statically: the known DLLs, which Windows takes from the system folder
# whatever lies beside the program (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\
# KnownDLLs, the entries common to Windows 7 to 11; the C run-time msvcrt is one of them), and the
# common controls of version 6, a side-by-side assembly, but only for a program whose manifest
# asks for that version (without it, comctl32.dll is an ordinary DLL of the system folder).
set(known_dlls
  advapi32 clbcatq comdlg32 difxapi gdi32 imagehlp imm32 kernel32 msctf msvcrt normaliz nsi
  ole32 oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi user32 wldap32 ws2_32)
set(found)
foreach(pair ${PROGRAMS})
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 program)
  list(GET pair 1 manifest)
  set(allowed ${known_dlls})
  file(READ ${manifest} manifest_text)
  string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" manifest_text "${manifest_text}")
  if(manifest_text MATCHES "name=\"Microsoft\\.Windows\\.Common-Controls\" version=\"6\\.0\\.0\\.0\"")
    list(APPEND allowed comctl32)
  endif()
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT dump MATCHES "DLL Name")
    message(FATAL_ERROR "cannot read the import table of ${program}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
  get_filename_component(short ${program} NAME)
  foreach(name ${names})
    string(REGEX REPLACE "^DLL Name: (.*)\\.[dD][lL][lL]$" "\\1" dll "${name}")
    string(TOLOWER "${dll}" dll)
    list(FIND allowed "${dll}" index)
    if(index EQUAL -1)
      list(APPEND found "${short}: ${name}")
    endif()
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "DLLs imported that Windows looks for beside the program first:\n  ${found}")
endif()
message(STATUS "only known DLLs and side-by-side assemblies imported by: ${PROGRAMS}")
