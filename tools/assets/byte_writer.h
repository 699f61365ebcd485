/*
 * Declares the byte buffer type, plus helpers that append numbers and tags to it or write it to a
 * file.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

void putLe16(Bytes& b, std::uint32_t v);
void putLe32(Bytes& b, std::uint32_t v);
void putBe16(Bytes& b, std::uint32_t v);
void putBe32(Bytes& b, std::uint32_t v);
void putText(Bytes& b, const char* fourcc);

bool writeFile(const std::string& path, const Bytes& bytes);
