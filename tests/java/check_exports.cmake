# The shared library exports the JVM's entry points and nothing else: JNI_OnLoad and the
# Java_… natives the shell and the Java side call (run with -DLIBRARY=path).
cmake_minimum_required(VERSION 3.24)
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm cannot read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES " (JNI_OnLoad|Java_[A-Za-z0-9_]+)$")
    list(APPEND found ${CMAKE_MATCH_1})
  else()
    message(SEND_ERROR "exported beyond the entry points: ${line}")
  endif()
endforeach()
foreach(wanted JNI_OnLoad Java_android_pay_PayHub_payOK Java_android_pay_PayHub_payFail
        Java_com_corvalid_tumblefold_Tumblefold_getScreenPic Java_com_corvalid_tumblefold_Tumblefold_addCoins
        Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeConfigure
        Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeInit
        Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeRender
        Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTouchesCancel)
  if(NOT wanted IN_LIST found)
    message(SEND_ERROR "${wanted} is not exported")
  endif()
endforeach()
