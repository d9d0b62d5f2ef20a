# The libraries of the Windows program. PCRE2, GoogleTest and the header-only
# cpp-httplib are built from Debian's sources by scripts/windows-libraries.sh;
# nlohmann-json's headers are copied beside them, so that the cross compiler
# never reads the build machine's /usr/include. Everything is linked
# statically: the program needs nothing but Windows' own libraries.
if(NOT EXISTS "${TALVERINE_WINDOWS_LIBRARIES}/pcre2/.built")
  message(FATAL_ERROR "Bibliothèques Windows absentes : lancez scripts/install-deps.sh --windows")
endif()

add_library(talverine_windows_headers INTERFACE)
target_include_directories(talverine_windows_headers SYSTEM INTERFACE "${TALVERINE_WINDOWS_LIBRARIES}/include")
# Windows 10 is the oldest system served.
target_compile_definitions(talverine_windows_headers INTERFACE
  _WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)

add_library(talverine_pcre2 STATIC IMPORTED)
set_target_properties(talverine_pcre2 PROPERTIES
  IMPORTED_LOCATION "${TALVERINE_WINDOWS_LIBRARIES}/pcre2/lib/libpcre2-8.a"
  INTERFACE_INCLUDE_DIRECTORIES "${TALVERINE_WINDOWS_LIBRARIES}/pcre2/include"
  INTERFACE_COMPILE_DEFINITIONS PCRE2_STATIC)

set(TALVERINE_SYSTEM_LIBRARIES talverine_windows_headers talverine_pcre2 winhttp bcrypt crypt32 ws2_32 iphlpapi urlmon ole32 oleaut32)
set(GTest_DIR "${TALVERINE_WINDOWS_LIBRARIES}/googletest/lib/cmake/GTest")

add_link_options(-static -static-libgcc -static-libstdc++)
