# Every library comes from Debian's packages (tools/debian-packages.txt).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenAL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Bullet's single-precision build ("bullet", not "bullet-float64"); its headers are system headers here.
pkg_check_modules(BULLET REQUIRED bullet)
add_library(zephrin_bullet INTERFACE)
target_include_directories(zephrin_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_directories(zephrin_bullet INTERFACE ${BULLET_LIBRARY_DIRS})
target_link_libraries(zephrin_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb REQUIRED)

# Debian's cpp-httplib is a compiled library: its header needs the library's own defines and
# -lcpp-httplib, so every user (the services and the test peers) gets them from pkg-config.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(zephrin_httplib INTERFACE)
target_include_directories(zephrin_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(zephrin_httplib INTERFACE PkgConfig::CPP_HTTPLIB Threads::Threads OpenSSL::SSL OpenSSL::Crypto)
# The services decode gzip, deflate and br request bodies themselves, under their body limit.
find_package(ZLIB REQUIRED)
pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(BROTLIENC REQUIRED IMPORTED_TARGET libbrotlienc)  # the services tests encode bodies

add_library(zephrin_stb INTERFACE)
target_include_directories(zephrin_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
