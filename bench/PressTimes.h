// The press timings a benchmark gathers, and their quantiles.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

struct PressTimes
{
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    // The p-quantile (0 the least, 1 the most) by nearest rank; -1 with
    // nothing gathered.
    double pct(double p) const
    {
        if (v.empty())
            return -1;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[size_t(std::min<double>(double(s.size()) - 1, p * double(s.size() - 1) + 0.5))];
    }
};

} // namespace bench
