#include "notation/notation.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "notation/text.h"
#include "notation/whole.h"

namespace aspects {

namespace {

constexpr int kSignificantDigits = 16;

std::size_t skip_spaces(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

std::size_t count_digits(std::string_view text, std::size_t pos) {
    std::size_t n = 0;
    while (pos + n < text.size() && is_ascii_digit(text[pos + n]))
        ++n;
    return n;
}

// The parts of a number prefix, as offsets into the text after the leading spaces.
struct NumberScan {
    std::size_t length = 0;        // 0 when there is no number
    std::size_t mantissa_end = 0;  // end of the sign, digits and point
};

NumberScan scan_number(std::string_view text) {
    NumberScan scan;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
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

// Whether the digits of a number prefix hold one that is not 0.
bool has_significant_digit(std::string_view number, const NumberScan& scan) {
    for (std::size_t i = 0; i < scan.mantissa_end; ++i)
        if (number[i] >= '1' && number[i] <= '9')
            return true;
    return false;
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
    // rounded, as d.ddddddddddddddde+XX. The point is whatever the numeric locale
    // makes it, so the digits are taken around it, and the exponent after the e.
    char buffer[40];
    const int length =
        std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, x < 0 ? -x : x);
    const std::string_view scientific(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (is_ascii_digit(scientific[i]))
            digits += scientific[i];
    int exponent = 0;
    for (std::size_t i = e + 1; i < scientific.size(); ++i)
        if (is_ascii_digit(scientific[i]))
            exponent = exponent * 10 + (scientific[i] - '0');
    if (scientific[e + 1] == '-')
        exponent = -exponent;

    std::string significant = digits;
    while (significant.size() > 1 && significant.back() == '0')
        significant.pop_back();

    std::string body;
    if (exponent >= kSignificantDigits || exponent < -kSignificantDigits) {
        body = significant.substr(0, 1);
        if (significant.size() > 1)
            body += "." + significant.substr(1);
        body += exponent < 0 ? "E-" : "E+";
        body += std::to_string(exponent < 0 ? -exponent : exponent);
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

    // strtod knows only E as the exponent letter, and the point of the numeric locale,
    // which is "." unless the program was given another.
    const std::string_view point = std::localeconv()->decimal_point;
    std::string number;
    for (std::size_t i = 0; i < scan.length; ++i) {
        const char c = rest[i];
        if (c == '.')
            number += point;
        else
            number += c == 'D' || c == 'd' ? 'E' : c;
    }
    const double value = std::strtod(number.c_str(), nullptr);
    // A number too small for a double is 0, without a sign; one too large is infinite,
    // as strtod makes it.
    if (value == 0 && has_significant_digit(rest, scan))
        return 0;
    return value;
}

double dms_to_degrees(double x) {
    const double s = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    const double a = std::fabs(x);
    const double d = whole_below(a);
    const double m100 = (a - d) * 100;
    // The 0.001 keeps 1.20 at 20 minutes, where the product alone falls just short.
    const double m = whole_below(m100 + 0.001);
    return s * (d + (m + (m100 - m) * 100 / 60) / 60);
}

std::string degrees_to_text(double x) {
    if (!std::isfinite(x))
        return "*** **";
    const double a = std::fabs(x);
    double d = whole_below(a);
    double m = whole_below((a - d) * 60 + 0.5);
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
        const int last = static_cast<int>(remainder_of(d, 1000));  // 0 to 999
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
    std::string t = number_text(x + kFieldRoundUp);
    if (t.find_first_of(".E") == std::string::npos)
        t += '.';
    t += "000000";
    return t.substr(1, 6);
}

FieldSpan field_span(std::string_view field) {
    const double number = text_to_number(field);
    const std::size_t point = field.find('.');
    if (point == std::string_view::npos || number < 0 ||
        field.find_first_of("EeDd") != std::string_view::npos)
        return {number, number};
    double unit = 1;
    for (std::size_t i = point + 1; i < field.size() && is_ascii_digit(field[i]); ++i)
        unit /= 10;
    // Widened by far less than any field's last digit, and by more than the rounding of
    // the arithmetic that wrote the field, so that an angle at either end is inside.
    constexpr double kRounding = 1E-9;
    return {number - kFieldRoundUp - kRounding, number - kFieldRoundUp + unit + kRounding};
}

}  // namespace aspects
