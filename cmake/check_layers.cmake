# cmake -DSETTINGS=FILE -DSTAMP=FILE -P check_layers.cmake
# Fails when a file of a target includes a header of the plug-in from a folder that the target may
# not use. SETTINGS sets TARGET, FILES (what to read) and ALLOWED (folders under src/).

include(${SETTINGS})

set(ours "^(frame|groupfile|downloads|clouddrive|docmsg|devhost|tests)/")
set(faults)
foreach(file IN LISTS FILES)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(NOT header MATCHES "${ours}")
      continue()
    endif()
    set(allowed FALSE)
    foreach(folder IN LISTS ALLOWED)
      string(FIND "${header}" "${folder}/" at)
      if(at EQUAL 0)
        set(allowed TRUE)
        break()
      endif()
    endforeach()
    if(NOT allowed)
      list(APPEND faults "${file}: includes ${header}, which ${TARGET} may not use")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}\n${TARGET} may include from: ${ALLOWED}")
endif()
file(TOUCH ${STAMP})
