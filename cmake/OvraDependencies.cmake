# Third-party libraries, all from Debian packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets WebEngineCore WebEngineWidgets WebChannel)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
if(OVRA_BUILD_TESTS OR OVRA_BUILD_BENCH)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
    # Crypto++ serves only as a known-answer oracle and speed peer for the cipher.
    pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
endif()
