/*
 * Cuts a byte stream into order lines and turns each non-blank one into an answer. next() looks
 * for a line break in its buffer, gathers in m_line what spans several reads, and lets
 * finishLine() hand the line over and reset the state. ServeOrders() loops over next() and leaves
 * only at the end of the input or after a failed read or write.
 */
#include "tools/quote/serve.h"

#include "order_io/order_line.h"
#include "tools/common/tool_output.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

OrderLineInput::Result OrderLineInput::finishLine(std::string &line)
{
    // Taken before the reset below, since the return value depends on it.
    const bool tooLong = m_tooLong;
    line.clear();
    if (!tooLong) {
        line.swap(m_line);
        if (m_firstLine && line.starts_with(ByteOrderMark))
            line.erase(0, ByteOrderMark.size());
    }
    m_line.clear();
    m_tooLong = false;
    // Cleared after a skipped line too, so a byte order mark is dropped only at the very start.
    m_firstLine = false;
    return tooLong ? Result::TooLong : Result::Line;
}

OrderLineInput::Result OrderLineInput::next(std::string &line)
{
    for (;;) {
        const char *begin = m_buffer + m_begin;
        const char *end = m_buffer + m_end;
        const char *newline = static_cast<const char *>(std::memchr(begin, '\n', end - begin));
        const char *stop = newline ? newline : end;
        // A line of exactly the limit still fits: with a limit of 10 and 6 bytes held, a piece of
        // 4 is kept and one of 5 drops the line.
        const std::size_t length = static_cast<std::size_t>(stop - begin);
        // A line beyond the limit is dropped as it comes, not kept whole.
        if (!m_tooLong && m_line.size() + length > m_limit) {
            m_tooLong = true;
            m_line.clear();
            m_line.shrink_to_fit();
        }
        if (!m_tooLong)
            m_line.append(begin, length);
        m_begin += length;
        if (newline) {
            ++m_begin;
            return finishLine(line);
        }

        // The buffer is used up here, so the next read fills it from the start. The partial line
        // stays in m_line, even across an Interrupted return.
        m_begin = m_end = 0;
        if (m_ended)
            return m_line.empty() && !m_tooLong ? Result::End : finishLine(line);
        const ssize_t count = ::read(m_fd, m_buffer, sizeof m_buffer);
        if (count < 0) {
            if (errno == EINTR)
                return Result::Interrupted;
            m_error = errno;
            return Result::Failed;
        }
        // One more pass follows, so a last line without a line break is still returned: "a\nb"
        // gives a, b, then End.
        if (count == 0)
            m_ended = true;
        m_end = static_cast<std::size_t>(count);
    }
}

int ServeOrders(int input, int output, const std::function<const PriceDataSet &()> &prices,
    std::ostream &err, const AnswerExtras &extras)
{
    OrderLineInput lines(input, MaxOrderLineBytes);
    std::string line;
    std::string answer;
    for (;;) {
        const OrderLineInput::Result result = lines.next(line);
        switch (result) {
        case OrderLineInput::Result::End:
            return 0;
        case OrderLineInput::Result::Failed:
            err << "tessaroquint-quote: zakázky nelze číst: " << ErrorText(lines.error()) << '\n';
            return 1;
        case OrderLineInput::Result::Interrupted:
            prices();
            continue;
        case OrderLineInput::Result::TooLong:
            answer = "{\"error\": \"řádek je delší než " + std::to_string(MaxOrderLineBytes)
                + " bajtů\"}";
            break;
        case OrderLineInput::Result::Line:
            if (IsBlankLine(line))
                continue;
            answer = AnswerOrderLine(line, prices(), extras);
            break;
        }
        answer += '\n';
        // Written line by line, so a program feeding orders one at a time gets each answer at once.
        if (const int error = WriteAll(output, answer)) {
            err << "tessaroquint-quote: odpovědi nelze zapsat: " << ErrorText(error) << '\n';
            return 1;
        }
    }
}
