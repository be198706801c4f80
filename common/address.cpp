/*
 * Decides whether a text is a bare server address by trying a strict dotted IPv4 parse first and a
 * host-name parse second, each walking the text dot by dot.
 */
#include "common/address.h"

#include <cstddef>

namespace common {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

bool IsIPv4(std::string_view text) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!IsAllDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
        int value = 0;
        for (char c : part) value = value * 10 + (c - '0');
        if (value > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Fewer or more than four numbers fail here, as "10.0.0" does; it then also fails IsHostName,
    // whose last label "0" is all digits.
    return parts == 4;
}

bool IsHostLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !IsDigit(c) && c != '-') return false;
    }
    return true;
}

bool IsHostName(std::string_view text) {
    if (text.empty() || text.size() > 253) return false;
    std::size_t start = 0;
    std::string_view last;
    while (true) {
        const std::size_t dot = text.find('.', start);
        last = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!IsHostLabel(last)) return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // A name ending in a number is a dotted address, whole or cut short.
    return !IsAllDigits(last);
}

}  // namespace

bool IsServerAddress(std::string_view text) { return IsIPv4(text) || IsHostName(text); }

}  // namespace common
