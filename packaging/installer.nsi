; The installer of Quiverleaf Pro 5, made by tools/build.sh installer from the Windows build.
; It puts the program, its language modules, the help page and the sample wallet under Program
; Files and adds a Start menu shortcut and an uninstaller. The file types are left to the
; program's own first-run set-up; the uninstaller removes them only where they still name this
; program. Wallets the user keeps elsewhere are never touched.
;   makensis -DBUILD_DIR=... -DOUT_FILE=... installer.nsi

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Quiverleaf Pro 5"
!define MAKER "Kestrelwright"
!define EXE "kestrelqlpro5desktop.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QuiverleafPro5"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES\${MAKER}\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${__FILEDIR__}\..\resources\icons\app.ico"
!define MUI_UNICON "${__FILEDIR__}\..\resources\icons\app.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString ShortcutHelp ${LANG_ENGLISH} "${PRODUCT} Help"
LangString ShortcutHelp ${LANG_GERMAN} "${PRODUCT} Hilfe"
LangString ShortcutUninstall ${LANG_ENGLISH} "Uninstall ${PRODUCT}"
LangString ShortcutUninstall ${LANG_GERMAN} "${PRODUCT} deinstallieren"

Function .onInit
  !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Function un.onInit
  !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

Section "Program" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${BUILD_DIR}\${EXE}"
  File "${BUILD_DIR}\${EXE}.0409.mui"
  File "${BUILD_DIR}\${EXE}.0407.mui"
  File "${BUILD_DIR}\QuiverleafPro_2005.htm"
  File "${BUILD_DIR}\QuiverleafPro_2005.0407.htm"
  File /r "${BUILD_DIR}\QuiverleafPro_2005_files"
  SetOutPath "$INSTDIR\Samples"
  File "${BUILD_DIR}\Samples\My Sample Wallet.ql5"
  SetOutPath "$INSTDIR"

  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\${EXE}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(ShortcutHelp).lnk" "$INSTDIR\QuiverleafPro_2005.htm"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(ShortcutUninstall).lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "5.07"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes one file type (extension and ProgID) from a classes root, but only while the
; extension still names our ProgID: another program that took the type over keeps it.
!macro RemoveFileType ROOT SUBKEY EXT PROGID
  ReadRegStr $0 ${ROOT} "${SUBKEY}${EXT}" ""
  ${If} $0 == "${PROGID}"
    DeleteRegKey ${ROOT} "${SUBKEY}${EXT}"
  ${EndIf}
  ReadRegStr $0 ${ROOT} "${SUBKEY}${PROGID}\Shell\Open\Command" ""
  StrCpy $1 '"$INSTDIR\${EXE}"'
  StrLen $2 $1
  StrCpy $0 $0 $2
  ${If} $0 == $1
    DeleteRegKey ${ROOT} "${SUBKEY}${PROGID}"
  ${EndIf}
!macroend

;  Push A; Push B; Call un.SameBytes; Pop R: R is 1 when both files hold the same bytes.
Function un.SameBytes
  Exch $R1 ; B
  Exch
  Exch $R0 ; A
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  StrCpy $R5 0
  FileOpen $R2 $R0 r
  ${If} $R2 == ""
    Goto done
  ${EndIf}
  FileOpen $R3 $R1 r
  ${If} $R3 == ""
    FileClose $R2
    Goto done
  ${EndIf}
  ${Do}
    ClearErrors
    FileReadByte $R2 $R4
    ${If} ${Errors}
      ClearErrors
      FileReadByte $R3 $R4
      ${If} ${Errors}
        StrCpy $R5 1
      ${EndIf}
      ${Break}
    ${EndIf}
    FileReadByte $R3 $R0
    ${If} ${Errors}
    ${OrIf} $R0 != $R4
      ${Break}
    ${EndIf}
  ${Loop}
  FileClose $R2
  FileClose $R3
done:
  StrCpy $R0 $R5
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\${EXE}.0409.mui"
  Delete "$INSTDIR\${EXE}.0407.mui"
  Delete "$INSTDIR\QuiverleafPro_2005.htm"
  Delete "$INSTDIR\QuiverleafPro_2005.0407.htm"
  RMDir /r "$INSTDIR\QuiverleafPro_2005_files"
  ; The sample wallet goes only while it is as installed: once the user has changed it,
  ; it holds his cards.
  InitPluginsDir
  SetOutPath "$PLUGINSDIR"
  File "${BUILD_DIR}\Samples\My Sample Wallet.ql5"
  SetOutPath "$TEMP"
  Push "$INSTDIR\Samples\My Sample Wallet.ql5"
  Push "$PLUGINSDIR\My Sample Wallet.ql5"
  Call un.SameBytes
  Pop $0
  ${If} $0 == 1
    Delete "$INSTDIR\Samples\My Sample Wallet.ql5"
  ${EndIf}
  RMDir "$INSTDIR\Samples"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES\${MAKER}"

  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\$(ShortcutHelp).lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\$(ShortcutUninstall).lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  !insertmacro RemoveFileType HKLM "Software\Classes\" ".ql5" "QuiverleafPro5Document"
  !insertmacro RemoveFileType HKLM "Software\Classes\" ".qlx" "QuiverleafPro5Form"
  !insertmacro RemoveFileType HKCU "Software\Classes\" ".ql5" "QuiverleafPro5Document"
  !insertmacro RemoveFileType HKCU "Software\Classes\" ".qlx" "QuiverleafPro5Form"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
