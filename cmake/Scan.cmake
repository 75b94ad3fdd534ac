# Reading scanned answer sheets: poppler renders the pages of a PDF, OpenCV
# decodes pictures and finds the marks, the code and the bubbles. Only the
# grading executable links these; the terminal program never maps them.
find_package(PkgConfig REQUIRED)
find_package(OpenCV REQUIRED COMPONENTS core imgproc imgcodecs calib3d wechat_qrcode)
pkg_check_modules(POPPLER_CPP REQUIRED IMPORTED_TARGET poppler-cpp)
target_link_libraries(kwiz_platform_scan PUBLIC opencv_core opencv_imgcodecs PRIVATE PkgConfig::POPPLER_CPP)
target_link_libraries(kwiz_reading PUBLIC opencv_core opencv_imgproc opencv_calib3d opencv_wechat_qrcode)
find_package(Threads REQUIRED)
target_link_libraries(kwiz_reading PUBLIC Threads::Threads)
