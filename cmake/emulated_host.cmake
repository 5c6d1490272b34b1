# In a cross build the tests start the desktop host as a child process, which the
# build machine cannot execute: the real binary gets the processor in its name and
# `tumblefold` becomes a script that runs it through the emulator.
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  set_target_properties(tumblefold PROPERTIES OUTPUT_NAME tumblefold-${CMAKE_SYSTEM_PROCESSOR})
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\" \"" emulator)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tumblefold
       CONTENT "#!/bin/sh\nexec \"${emulator}\" \"$<TARGET_FILE:tumblefold>\" \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
