// Control ids of the uninstaller's page (uninstall.rc), shared by the template and its code.
#pragma once

#define IDD_UNINSTALL_PAGE 200
#define IDC_UNINSTALL_STATUS 201    // what is happening: removing, or done
#define IDC_UNINSTALL_PROGRESS 202  // one step per file, value, key and folder tree of the plan
#define IDC_UNINSTALL_CURRENT 203   // the file, folder or key being removed
#define IDC_UNINSTALL_REPORT 204    // at the end: what goes at the restart, what stays, what was refused
