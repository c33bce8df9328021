# Brings the application folder APP up to date with the shipped files in
# SHIPPED, keeping everything of the user's: the language files, the pictures
# and the log-database templates are written where they differ; the registry
# DB/Anagrafica97.mdb only where there is none; DATA and REPORT are made when
# missing and never entered. The settings file and the trace log are not
# shipped, so nothing here ever names them.
# With PROGRAM, the program is put in place too, as APP/Pelmoravin.
#   cmake -DSHIPPED=<folder> -DAPP=<folder> [-DPROGRAM=<file>] -P refresh_app_folder.cmake
# scripts/install-home runs it on the user's folder, and `cmake --install` on
# the installed one.
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${SHIPPED}" OR "${APP}" STREQUAL "")
  message(FATAL_ERROR "refresh_app_folder: SHIPPED must name the shipped files and APP the application folder")
endif()

set(registry "DB/Anagrafica97.mdb")
file(MAKE_DIRECTORY "${APP}/DATA" "${APP}/REPORT")
file(GLOB_RECURSE shipped_files LIST_DIRECTORIES false RELATIVE "${SHIPPED}" "${SHIPPED}/*")
foreach(file IN LISTS shipped_files)
  set(target "${APP}/${file}")
  if(file STREQUAL registry AND EXISTS "${target}")
    continue()
  endif()
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SHIPPED}/${file}" "${target}" ONLY_IF_DIFFERENT)
endforeach()

if(NOT "${PROGRAM}" STREQUAL "")
  # Replaced by a rename, never rewritten in place: a copy of the program
  # still running keeps its file, and a cut-short copy is never run.
  set(program "${APP}/Pelmoravin")
  file(COPY_FILE "${PROGRAM}" "${program}.new")
  file(RENAME "${program}.new" "${program}")
endif()
