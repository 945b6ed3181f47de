# SPDX-License-Identifier: GPL-3.0-or-later
# The compile settings every target of ours gets, set per target rather than for the whole
# directory tree (Qt's and GoogleTest's own targets keep theirs).
function(tavorin_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # Positions are rounded from exact extended-precision results: no fused multiply-add.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -ffp-contract=off)
  endif()
  if(TAVORIN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(TAVORIN_BUILD_FUZZERS)
    # The libraries carry coverage for the fuzzer and the same sanitizers as the targets.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                             -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
