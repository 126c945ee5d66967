// clsEquation: the evaluation of the tokens in their order, operators and functions.
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"
#include "util/clsEquation.h"

namespace {

// pi and e evaluate to the first two; the other two convert angles when Degrees is on.
constexpr double kPi = 3.14159265358979;
constexpr double kE = 2.718281828;
constexpr double kGradosARad = 0.01745329251995;
constexpr double kRadAGrados = 57.2957795131;

// Any failure of the evaluation: the solution stays as it was.
struct SinResultado {};

// Holds one slot per token position: Texto holds a token not yet evaluated, Valor a computed
// result, and Vacia a consumed or empty token. Each applied step empties the slots it consumed and
// leaves its result in one of them.
struct Ranura {
    enum Tipo { kVacia, kTexto, kValor } tipo = kVacia;
    std::string texto;
    vb::Variant valor;
};

// Infinity or NaN aborts the evaluation, as every SinResultado does.
double Finito(double v) {
    if (!std::isfinite(v)) throw SinResultado{};
    return v;
}

// Only an exact zero divisor aborts.
double Div(double a, double b) {
    if (b == 0.0) throw SinResultado{};
    return a / b;
}

double Raiz(double x) {
    if (x < 0.0) throw SinResultado{};
    return std::sqrt(x);
}

double Ln(double x) {
    if (x <= 0.0) throw SinResultado{};
    return std::log(x);
}

double Sgn(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// Texto is parsed as Currency, and a leading '.' gets a 0 first (".5" becomes "0.5"). Valor
// converts with invariant rules, and an empty slot or unparsable text aborts. Every operand passes
// through here, which limits results to four decimals.
vb::Currency AMoneda(const Ranura& r) {
    if (r.tipo == Ranura::kTexto) {
        std::string t = r.texto;
        if (!t.empty() && t[0] == '.') t.insert(0, "0");
        vb::Currency c;
        if (!vb::Currency::TryParse(t, c)) throw SinResultado{};
        return c;
    }
    if (r.tipo != Ranura::kValor) throw SinResultado{};
    return vb::CCur(r.valor, vb::Locale::Invariant());
}

std::int32_t AEntero(const Ranura& r) { return vb::CLng(vb::Variant(AMoneda(r))); }

}  // namespace

void clsEquation::Solve() {
    try {
        if (!m_leida) Leer();
        // With nothing to evaluate, the solution and its staleness stay as they were.
        if (!m_leida || m_tokens.empty()) return;

        std::vector<Ranura> r(m_tokens.size() + 1);  // 1-based
        for (std::size_t i = 0; i < m_tokens.size(); ++i)
            if (!m_tokens[i].empty()) r[i + 1] = {Ranura::kTexto, m_tokens[i], {}};
        const auto n = static_cast<std::int32_t>(m_tokens.size());
        // Finds the nearest non-empty slot after or before p, or 0 when there is none. Consumed
        // slots are skipped, so an operator reaches the results of steps already applied.
        auto siguiente = [&](std::int32_t p) -> std::int32_t {
            for (std::int32_t j = p + 1; j <= n; ++j)
                if (r[j].tipo != Ranura::kVacia) return j;
            return 0;
        };
        auto anterior = [&](std::int32_t p) -> std::int32_t {
            for (std::int32_t j = p - 1; j >= 1; --j)
                if (r[j].tipo != Ranura::kVacia) return j;
            return 0;
        };
        auto vaciar = [&](std::int32_t j) { r[j] = Ranura{}; };
        auto poner = [&](std::int32_t j, vb::Variant v) { r[j] = {Ranura::kValor, {}, std::move(v)}; };
        auto siguiente_rnd = [&] {
            // The state has 24 bits; dividing it by 2^24 gives a float in [0,1).
            m_semilla_rnd = (m_semilla_rnd * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
            return static_cast<float>(m_semilla_rnd) / 16777216.0f;
        };
        auto rnd = [&](double x) -> double {
            // A negative argument reseeds from the bits of its float form, so the same negative
            // value restarts the same sequence. 0 returns the current state's number again, and a
            // positive argument gives the next number.
            if (x < 0) {
                float f = static_cast<float>(x);
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                m_semilla_rnd = (bits + (bits >> 24)) & 0xFFFFFFu;
                return siguiente_rnd();
            }
            if (x == 0) return static_cast<float>(m_semilla_rnd) / 16777216.0f;
            return siguiente_rnd();
        };

        for (std::size_t i = 0; i < m_orden.size(); ++i) {
            std::int32_t p = m_orden[i];
            // Numbers are never in the order: they stay Texto until an operator or function parses
            // them through AMoneda. Slots already turned into values or emptied are skipped.
            if (r[p].tipo != Ranura::kTexto) continue;
            const std::string tok = r[p].texto;
            if (tok == "~") {
                std::int32_t q = siguiente(p);
                if (!q) throw SinResultado{};
                // Unary minus takes the operand on its right and keeps the result in its own slot.
                vb::Currency v = -AMoneda(r[q]);
                vaciar(q);
                poner(p, vb::Variant(v));
            } else if (tok == "^" || tok == "*" || tok == "/" || tok == "\\" || tok == "%" || tok == "+" ||
                       tok == "-" || tok == "=" || tok == "<>" || tok == "<" || tok == ">" || tok == "<=" ||
                       tok == ">=" || tok == "and" || tok == "or" || tok == "not" ||
                       (tok.size() == 2 && std::strchr("<>=", tok[0]))) {
                // The result goes to the left operand's slot, and the operator and right slots are
                // emptied. For 2+3*4 (order [4,2]), '*' makes slot 3 hold 12, then '+' makes slot
                // 1 hold 14.
                std::int32_t li = anterior(p), ri = siguiente(p);
                if (!li || !ri) throw SinResultado{};
                vb::Variant res;
                if (tok == "^") {
                    // Power and division are computed in double, and the result must be finite.
                    res = vb::Variant(Finito(std::pow(AMoneda(r[li]).ToDouble(), AMoneda(r[ri]).ToDouble())));
                } else if (tok == "*") {
                    res = vb::Variant(AMoneda(r[li]) * AMoneda(r[ri]));
                } else if (tok == "/") {
                    res = vb::Variant(Finito(Div(AMoneda(r[li]).ToDouble(), AMoneda(r[ri]).ToDouble())));
                } else if (tok == "\\" || tok == "%") {
                    std::int32_t a = AEntero(r[li]), b = AEntero(r[ri]);
                    if (b == 0) throw SinResultado{};
                    std::int64_t q = tok == "\\" ? static_cast<std::int64_t>(a) / b : static_cast<std::int64_t>(a) % b;
                    res = vb::Variant(static_cast<long long>(q));
                } else if (tok == "+") {
                    res = vb::Variant(AMoneda(r[li]) + AMoneda(r[ri]));
                } else if (tok == "-") {
                    res = vb::Variant(AMoneda(r[li]) - AMoneda(r[ri]));
                } else if (tok == "and" || tok == "or" || tok == "not") {
                    std::int32_t a = AEntero(r[li]), b = AEntero(r[ri]);
                    // Works bitwise on the Long-converted operands.
                    res = vb::Variant::Long(tok == "and" ? (a & b) : tok == "or" ? (a | b) : (a | ~b));
                } else {
                    vb::Currency a = AMoneda(r[li]), b = AMoneda(r[ri]);
                    // Comparisons of Currency values give a Boolean result.
                    bool v = tok == "=" ? a == b : tok == "<>" ? a != b : tok == "<" ? a < b : tok == ">" ? a > b
                             : tok == "<=" ? a <= b : tok == ">=" ? a >= b : false;
                    res = vb::Variant(v);
                }
                vaciar(p);
                vaciar(ri);
                poner(li, std::move(res));
            } else if (tok == "(") {
                if (i + 1 >= m_orden.size()) throw SinResultado{};
                // The next order entry is this '(''s own ')'. Inner tokens were already folded, so
                // the first non-empty slot inside holds the value and moves into the '(' slot;
                // empty parentheses give 0. For "(2+3)", the order is [3,1,5]: '+' leaves 5 in
                // slot 2, which then moves to slot 1.
                std::int32_t q = m_orden[++i];
                std::int32_t v = siguiente(p);
                if (v && v < q) {
                    Ranura dentro = r[v];
                    vaciar(v);
                    vaciar(q);
                    r[p] = dentro;
                } else {
                    vaciar(q);
                    poner(p, vb::Variant(vb::Currency(0)));
                }
            } else if (tok.back() == '(') {
                if (i + 1 >= m_orden.size()) throw SinResultado{};
                std::int32_t q = m_orden[++i];
                // x is the first value inside the call and y the last; with one argument both are
                // the same slot. "max(2,7)" gives x=2 and y=7, with the comma's empty slot lying
                // between them.
                std::int32_t xi = siguiente(p), yi = anterior(q);
                if (!xi || xi >= q || !yi || yi <= p) throw SinResultado{};
                double x = AMoneda(r[xi]).ToDouble(), y = AMoneda(r[yi]).ToDouble();
                vaciar(xi);
                vaciar(yi);
                // The call, its ')' and its arguments are emptied, and the result goes to the
                // call's slot.
                vaciar(p);
                vaciar(q);
                const std::string f = tok.substr(0, tok.size() - 1);
                const double k = kGradosARad, K = kRadAGrados;
                // With Degrees on, direct trigonometric functions convert the argument to radians,
                // and inverse ones scale their result to degrees through fac.
                const double ang = m_grados ? x * k : x;
                const double fac = m_grados ? K : 1.0;
                // 2*atan(1) is pi/2.
                const double pi2 = 2 * std::atan(1.0);
                std::optional<vb::Variant> v;
                if (f == "abs") v = vb::Variant(std::fabs(x));
                else if (f == "atn" || f == "arctan") v = vb::Variant(std::atan(x) * fac);
                else if (f == "cos") v = vb::Variant(std::cos(ang));
                else if (f == "exp") v = vb::Variant(std::exp(x));
                else if (f == "fix") v = vb::Variant(std::trunc(x));
                else if (f == "int") v = vb::Variant(std::floor(x));
                else if (f == "log" || f == "ln") v = vb::Variant(Ln(x));
                else if (f == "rnd") v = vb::Variant(rnd(x));
                else if (f == "sgn") v = vb::Variant(static_cast<std::int16_t>(Sgn(x)));
                else if (f == "sin") v = vb::Variant(std::sin(ang));
                else if (f == "sqr") v = vb::Variant(Raiz(x));
                else if (f == "tan") v = vb::Variant(std::tan(ang));
                else if (f == "min") v = vb::Variant(x < y ? x : y);
                else if (f == "max") v = vb::Variant(x > y ? x : y);
                else if (f == "random") v = vb::Variant(x + siguiente_rnd() * (y - x));
                else if (f == "mod") {
                    // mod works on Long-converted arguments, and a zero divisor aborts.
                    std::int32_t a = vb::CLng(vb::Variant(x)), b = vb::CLng(vb::Variant(y));
                    if (b == 0) throw SinResultado{};
                    v = vb::Variant::Long(a % b);
                } else if (f == "logn") v = vb::Variant(Div(Ln(x), Ln(y)));
                else if (f == "rand") v = vb::Variant(std::floor(siguiente_rnd() * x));
                else if (f == "sec") v = vb::Variant(Div(1, std::cos(ang)));
                else if (f == "cosec") v = vb::Variant(Div(1, std::sin(ang)));
                else if (f == "cotan") v = vb::Variant(Div(1, std::tan(ang)));
                else if (f == "arcsin") v = vb::Variant(std::atan(Div(x, Raiz(1 - x * x))) * fac);
                else if (f == "arccos") v = vb::Variant((std::atan(Div(-x, Raiz(1 - x * x))) + pi2) * fac);
                else if (f == "arcsec" || f == "arccosec")
                    v = vb::Variant((std::atan(Div(x, Raiz(x * x - 1))) + (Sgn(x) - 1) * pi2) * fac);
                else if (f == "arccotan") v = vb::Variant((std::atan(x) + pi2) * fac);
                else if (f == "sinh") v = vb::Variant((std::exp(x) - std::exp(-x)) / 2);
                else if (f == "cosh") v = vb::Variant((std::exp(x) + std::exp(-x)) / 2);
                else if (f == "tanh") v = vb::Variant(Div(std::exp(x) - std::exp(-x), std::exp(x) + std::exp(-x)));
                else if (f == "sech") v = vb::Variant(Div(2, std::exp(x) + std::exp(-x)));
                else if (f == "cosech") v = vb::Variant(Div(2, std::exp(x) - std::exp(-x)));
                else if (f == "cotanh") v = vb::Variant(Div(std::exp(x) + std::exp(-x), std::exp(x) - std::exp(-x)));
                else if (f == "arcsinh") v = vb::Variant(Ln(x + Raiz(x * x + 1)));
                else if (f == "arccosh") v = vb::Variant(Ln(x + Raiz(x * x - 1)));
                else if (f == "arctanh") v = vb::Variant(Ln(Div(1 + x, 1 - x)) / 2);
                else if (f == "arcsech") v = vb::Variant(Ln(Div(Raiz(1 - x * x) + 1, x)));
                else if (f == "arccosech") v = vb::Variant(Ln(Div(Sgn(x) * Raiz(x * x + 1) + 1, x)));
                else if (f == "arccotanh") v = vb::Variant(Ln(Div(x + 1, x - 1)) / 2);
                else if (f == "log10") v = vb::Variant(Ln(x) / std::log(10.0));
                else if (f == "log2") v = vb::Variant(Ln(x) / std::log(2.0));
                else if (f == "deg") v = vb::Variant(x * K);
                else if (f == "rad") v = vb::Variant(x * k);
                if (v) {
                    // A Double result that is infinite or NaN aborts.
                    if (v->Type() == vb::VarType::Double) Finito(vb::CDbl(*v));
                    poner(p, std::move(*v));
                }
            } else if (tok == "pi") {
                poner(p, vb::Variant(kPi));
            } else if (tok == "e") {
                poner(p, vb::Variant(kE));
            } else if (tok == "rnd") {
                // A bare rnd, without parentheses, yields the next random number.
                poner(p, vb::Variant(siguiente_rnd()));
            } else if (tok != ")") {
                vb::Variant valor;
                // Any other token must be a variable held in memory, or the evaluation aborts;
                // text values are parsed as text, and others are converted.
                if (!ExisteVariable(tok, valor)) throw SinResultado{};
                Ranura tmp{Ranura::kValor, {}, valor};
                if (valor.IsString()) tmp = {Ranura::kTexto, valor.AsString(), {}};
                poner(p, vb::Variant(AMoneda(tmp)));
            }
        }
        // The first slot left with content is the solution, and only here does the solution stop
        // being stale.
        for (std::int32_t j = 1; j <= n; ++j) {
            if (r[j].tipo == Ranura::kVacia) continue;
            m_solucion = AMoneda(r[j]).ToDouble();
            m_solucion_vieja = false;
            return;
        }
    } catch (...) {
        // No result: the previous solution stays and stays stale.
    }
}

double clsEquation::Solution() {
    // A failed Solve leaves the solution stale, so each call tries again.
    if (m_solucion_vieja) Solve();
    return m_solucion;
}
