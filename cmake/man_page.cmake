# Writes the manual page (section 6) from the program's own --help, so the two never differ,
# and its gzip-compressed copy beside it (OUTPUT.gz), the form manual pages are installed in:
#   cmake -DPROGRAM=build/morvale -DOUTPUT=morvale.6 -DVERSION=x.y.z -P man_page.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "man_page.cmake: ${PROGRAM} --help failed (${status})")
endif()
# Kept whole through CMake's lists: the brackets and semicolons of the text.
string(REPLACE "[" "@LB@" help "${help}")
string(REPLACE "]" "@RB@" help "${help}")
string(REPLACE ";" "@SC@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

# Text for troff: backslashes, minus signs and a dot or quote at the start of a line.
function(roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    string(PREPEND text "\\&")
  endif()
  string(REPLACE "@LB@" "[" text "${text}")
  string(REPLACE "@RB@" "]" text "${text}")
  string(REPLACE "@SC@" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(synopsis "")
set(option_list "")
set(part usage)
foreach(line IN LISTS lines)
  if(line STREQUAL "Options:")
    set(part options)
  elseif(part STREQUAL "usage" AND line MATCHES "^(Usage:)? +(.*)$")
    # "Usage: morvale ..." and the lines under it, with the indentation of the usage kept.
    # (REGEX REPLACE would take "^" again after each match: cut the first seven characters.)
    string(SUBSTRING "${line}" 7 -1 line)
    roff(text "${line}")
    string(APPEND synopsis "${text}\n")
  elseif(part STREQUAL "options" AND line MATCHES "^  (--[a-z-]+)( ([^ ]+))?  +(.*)$")
    roff(flag "${CMAKE_MATCH_1}")
    roff(value "${CMAKE_MATCH_3}")
    roff(meaning "${CMAKE_MATCH_4}")
    if(value STREQUAL "")
      string(APPEND option_list ".TP\n.B ${flag}\n${meaning}\n")
    else()
      string(APPEND option_list ".TP\n.BI ${flag} \" ${value}\"\n${meaning}\n")
    endif()
  endif()
endforeach()
if(synopsis STREQUAL "" OR option_list STREQUAL "")
  message(FATAL_ERROR "man_page.cmake: ${PROGRAM} --help does not read as it used to")
endif()

file(WRITE ${OUTPUT} ".\\\" Generated from morvale --help by cmake/man_page.cmake; do not edit.
.TH MORVALE 6 \"\" \"morvale ${VERSION}\" \"Games\"
.SH NAME
morvale \\- base building and tower defence on a desert strip
.SH SYNOPSIS
.nf
${synopsis}.fi
.SH DESCRIPTION
On a vertical strip of map segments that grows upward you raise towers, worker huts and walls;
workers build, man the towers, collect loot and hide while waves of walking and flying enemies
attack. The mouse is the finger: drag the battlefield, press a free spot for its build menu,
press a tower for its popup.
.PP
Keys: Space starts the next wave, F the game speed, B the boost, O settings, T troops, G towers,
L library, K tasks, R rewards, Escape closes the top popup (and asks before quitting when none is
open); F11 or Alt+Return switches the window to full screen and back.
.PP
.B \\-\\-headless
plays with no window and no sound on a simulated clock, as fast as the machine allows. It plays on
the player's own save unless
.B \\-\\-data\\-dir
names another folder.
.SH OPTIONS
${option_list}.SH ENVIRONMENT
.TP
.B SDL_VIDEODRIVER
With no display and no driver named here the program says \\(lqno display\\(rq and exits with
status 1;
.B SDL_VIDEODRIVER=dummy
draws without a display (for
.BR \\-\\-screenshot \" and \" \\-\\-gallery ).
.TP
.B SDL_AUDIODRIVER
.B dummy
plays silently without a word; without a sound card the program says once that it plays
silently.
.TP
.B XDG_DATA_HOME
The default data folder is
.IR $XDG_DATA_HOME/morvale ,
else
.IR ~/.local/share/morvale .
.SH FILES
In the data folder:
.I morvale.dat
(the save game),
.I data.json
(the game data in use),
.I analytics.jsonl
and
.I window.ini
(the window's size, place and full-screen state).
.SH EXIT STATUS
0 on a normal quit; 1 when the window cannot open (no display) or a file asked for cannot be
written; 2 for a bad command line; 3 when the save game can be neither read nor moved aside.
")
get_filename_component(folder ${OUTPUT} DIRECTORY)
get_filename_component(name ${OUTPUT} NAME)
execute_process(COMMAND ${CMAKE_COMMAND} -E chdir ${folder} gzip -9 -n -f -k ${name} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "man_page.cmake: cannot compress ${OUTPUT}")
endif()
