# The game server's message reader, compiled here with the fuzzer's coverage
# and the sanitizers; it needs only the frame splitter of the core.
add_executable(fuzz_message_reader MessageReaderFuzz.cpp ${PROJECT_SOURCE_DIR}/server/net/MessageReader.cpp
               ${PROJECT_SOURCE_DIR}/core/protocol/FrameSplitter.cpp)
target_include_directories(fuzz_message_reader PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/core)
target_link_libraries(fuzz_message_reader PRIVATE nlohmann_json::nlohmann_json)
target_compile_options(fuzz_message_reader PRIVATE ${FUZZ_SANITIZERS} -fsanitize=fuzzer)
target_link_options(fuzz_message_reader PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZERS})
