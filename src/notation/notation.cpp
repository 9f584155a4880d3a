// Number text and text to number, shared by the screen, DATA1.SEQ and the aspect records,
// and the conversions between typed DDD.MMSS angles, decimal degrees, the "DDD MM"
// display and the six-character record field.
#include "notation/notation.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace aspects {

namespace {

constexpr int kSignificantDigits = 16;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skip_spaces(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

std::size_t count_digits(std::string_view text, std::size_t pos) {
    std::size_t n = 0;
    while (pos + n < text.size() && is_digit(text[pos + n]))
        ++n;
    return n;
}

// The parts of a number prefix, as offsets into the text after the leading spaces.
struct NumberScan {
    std::size_t length = 0;        // 0 when there is no number
    std::size_t mantissa_end = 0;  // end of the sign, digits and point
    bool negative = false;
};

NumberScan scan_number(std::string_view text) {
    NumberScan scan;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        scan.negative = text[pos] == '-';
        ++pos;
    }
    std::size_t digits = count_digits(text, pos);
    pos += digits;
    if (pos < text.size() && text[pos] == '.') {
        std::size_t fraction = count_digits(text, pos + 1);
        digits += fraction;
        pos += 1 + fraction;
    }
    if (digits == 0)
        return NumberScan{};  // a lone sign or point is no number
    scan.mantissa_end = pos;
    if (pos < text.size() &&
        (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
        std::size_t p = pos + 1;
        if (p < text.size() && (text[p] == '+' || text[p] == '-'))
            ++p;
        std::size_t exponent_digits = count_digits(text, p);
        // An exponent letter without digits after it is not part of the number.
        if (exponent_digits > 0)
            pos = p + exponent_digits;
    }
    scan.length = pos;
    return scan;
}

// For a number that does not fit a double: whether it is too large (true) or too
// small (false). The power of ten of its first significant digit decides, since the
// two cases lie hundreds of powers apart.
bool overflows(std::string_view number, const NumberScan& scan) {
    long power = 0;
    bool before_point = true;
    bool found = false;
    for (std::size_t i = 0; i < scan.mantissa_end; ++i) {
        char c = number[i];
        if (c == '.') {
            before_point = false;
        } else if (is_digit(c)) {
            if (before_point) {
                if (found || c != '0') {
                    if (found)
                        ++power;
                    found = true;
                }
            } else if (!found) {
                --power;
                if (c != '0')
                    found = true;
            }
        }
    }
    long exponent = 0;
    bool exponent_negative = false;
    for (std::size_t i = scan.mantissa_end + 1; i < scan.length; ++i) {
        char c = number[i];
        if (c == '-') {
            exponent_negative = true;
        } else if (is_digit(c) && exponent < 1000000) {
            exponent = exponent * 10 + (c - '0');
        }
    }
    if (exponent_negative)
        exponent = -exponent;
    return power + exponent > 0;
}

}  // namespace

std::string number_text(double x) {
    if (std::isnan(x))
        return " NAN";
    const std::string sign = x < 0 ? "-" : " ";
    if (std::isinf(x))
        return sign + "INF";
    if (x == 0)
        return " 0";

    // Scientific form with 15 fraction digits gives the 16 significant digits, correctly
    // rounded and free of the locale, as d.ddddddddddddddde+XX.
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                       std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits(1, scientific[0]);
    digits += scientific.substr(2, e - 2);
    int exponent = 0;
    const std::size_t exponent_start = e + (scientific[e + 1] == '+' ? 2 : 1);
    std::from_chars(scientific.data() + exponent_start, scientific.data() + scientific.size(),
                    exponent);

    std::string significant = digits;
    while (significant.size() > 1 && significant.back() == '0')
        significant.pop_back();

    std::string body;
    if (exponent >= kSignificantDigits || exponent < -kSignificantDigits) {
        body = significant.substr(0, 1);
        if (significant.size() > 1)
            body += "." + significant.substr(1);
        body += exponent < 0 ? "E-" : "E+";
        body += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        body = digits.substr(0, whole);
        if (significant.size() > whole)
            body += "." + significant.substr(whole);
    } else {
        body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    }
    return sign + body;
}

std::string number_item(double x) {
    return number_text(x) + " ";
}

std::size_t number_prefix_length(std::string_view text) {
    return scan_number(text.substr(skip_spaces(text))).length;
}

double text_to_number(std::string_view text) {
    const std::string_view rest = text.substr(skip_spaces(text));
    const NumberScan scan = scan_number(rest);
    if (scan.length == 0)
        return 0;

    // from_chars takes no "+" and knows only "e" as the exponent letter.
    std::string number;
    for (std::size_t i = 0; i < scan.length; ++i) {
        char c = rest[i];
        if (c == '+' && i == 0)
            continue;
        if (c == 'E' || c == 'D' || c == 'd')
            c = 'e';
        number += c;
    }
    double value = 0;
    bool out_of_range = false;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
        return 0;
    out_of_range = result.ec == std::errc::result_out_of_range;
#else
    // A C++ library without from_chars for doubles: strtod, which reads the same text
    // once the point is the one of the locale in force, and rounds as from_chars does.
    const std::string point = std::localeconv()->decimal_point;
    std::string local;
    for (char c : number)
        local += c == '.' ? point : std::string(1, c);
    value = std::strtod(local.c_str(), nullptr);
    out_of_range = std::isinf(value);
#endif
    if (out_of_range) {
        if (!overflows(rest, scan))
            return 0;
        return scan.negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

double dms_to_degrees(double x) {
    const double s = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    const double a = std::fabs(x);
    const double d = std::floor(a);
    const double m100 = (a - d) * 100;
    // The 0.001 keeps 1.20 at 20 minutes, where the product alone falls just short.
    const double m = std::floor(m100 + 0.001);
    return s * (d + (m + (m100 - m) * 100 / 60) / 60);
}

std::string degrees_to_text(double x) {
    if (!std::isfinite(x))
        return "*** **";
    const double a = std::fabs(x);
    double d = std::floor(a);
    double m = std::floor((a - d) * 60 + 0.5);
    if (m == 60) {
        m = 0;
        d += 1;
    }
    std::string degrees;
    if (d < 32768) {
        degrees = "  " + number_text(d);
        degrees = degrees.substr(degrees.size() - 3);
    } else {
        // Degrees past a 16-bit whole number show their last three digits; number text
        // would turn to exponent form for the largest of them.
        const int last = static_cast<int>(std::fmod(d, 1000.0));  // 0 to 999
        degrees = {static_cast<char>('0' + last / 100), static_cast<char>('0' + last / 10 % 10),
                   static_cast<char>('0' + last % 10)};
    }
    const std::string minutes = number_text(m + 1000);
    return degrees + " " + minutes.substr(minutes.size() - 2);
}

std::string degrees_to_field(double x) {
    // The 0.00001 keeps a point in the field of every whole number of degrees below
    // 100000, so that the appended zeros stay behind it. An angle a hair below a whole
    // degree (9.99999) reaches the whole number itself and loses the point; the point is
    // put back, or its zeros would make the field read as 100000.
    std::string t = number_text(x + 0.00001);
    if (t.find_first_of(".E") == std::string::npos)
        t += '.';
    t += "000000";
    return t.substr(1, 6);
}

}  // namespace aspects
