#pragma once

// The batch calculator's loop over its standard streams: order lines in, answers out, each
// answer written whole before the next line is read. Memory stays bounded whatever the input:
// a line is held only up to a limit, and a longer one is skipped to its end and answered with an
// error. The first failed read or write ends the loop with a message, since answers after a lost
// one would no longer match their orders.

#include "data/price_data_set.h"
#include "order_io/answer.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

// The longest order line read; real orders are under 1 kB.
inline constexpr std::size_t MaxOrderLineBytes = 1024 * 1024;

// Lines of a file descriptor without their line break. A UTF-8 byte order mark at the very start
// of the input is dropped, as text editors write one.
class OrderLineInput
{
public:
    enum class Result {
        Line, // `line` holds the next line
        TooLong, // a line longer than the limit was skipped; `line` is empty
        Interrupted, // a signal arrived while waiting; call again to read on
        End,
        Failed, // error() holds the errno
    };

    OrderLineInput(int fd, std::size_t limit) : m_fd(fd), m_limit(limit) { }

    Result next(std::string &line);
    int error() const { return m_error; }

private:
    Result finishLine(std::string &line);

    int m_fd;
    std::size_t m_limit;
    char m_buffer[65536];
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::string m_line; // the line so far
    bool m_tooLong = false;
    bool m_firstLine = true;
    bool m_ended = false;
    int m_error = 0;
};

// Answers every order line of `input` on `output` until the input ends. `prices` is asked for the
// price list before each order and whenever a signal interrupts the wait, so that the program
// may replace the list between two orders. Returns the exit status: 0 at the end of the input,
// 1 after a failed read or write, which is reported on `err`.
// `extras` go into every answer.
int ServeOrders(int input, int output, const std::function<const PriceDataSet &()> &prices,
    std::ostream &err, const AnswerExtras &extras = {});
