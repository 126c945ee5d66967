/*
 * Tests clsEquation, an expression evaluator: Equation sets the text, Solution reads and computes
 * it, and names are bound through Varotros, Varstr or a BaseVariables source. Resolver uses a
 * fresh evaluator per expression, in degrees or radians. The tests pin precedence and functions,
 * what a failure leaves behind, when variables are read, the token split, and reading and writing
 * through the source.
 */
#include "util/clsEquation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/vb/Convert.h"

namespace {

// A fresh object per call means no variable or earlier solution carries over, and Degrees is set
// before Solution runs.
double Resolver(const std::string& expr, bool grados = false) {
    clsEquation eq;
    eq.Degrees(grados);
    eq.Equation(expr);
    return eq.Solution();
}

TEST(clsEquation, OperatorsFunctionsAndPrecedence) {
    struct Caso {
        const char* expr;
        double esperado;
        bool grados = false;
    };
    // Results are compared within 0.0005. Comparisons give -1 for true and 0 for false. "and" and
    // "or" act on the bits of whole numbers: 6 and 3 is 2, and 5 or 2 is 7. "-2 ^ 2" is -4, so the
    // unary minus binds looser than ^. "sin(90)" without degrees is the sine of 90 radians.
    // Adjacent operands join, so "1 2" reads as 12 and "2pi" as a product. The two "and" rows with
    // and without parentheses give different results.
    const Caso casos[] = {
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"2 * (3)", 6},
        {"2 * ()", 0},
        {"1 / 3", 0.3333},
        {"2 ^ 0.5", 1.4142},
        {"pi", 3.1416},
        {"e", 2.7183},
        {"-2 ^ 2", -4},
        {"2 ^ (-1)", 0.5},
        {"7 \\ 2", 3},
        {"7 % 3", 1},
        {"-7 % 3", -1},
        {"2.5 % 2", 0},
        {"1 = 1", -1},
        {"1 == 1", -1},
        {"2 => 1", -1},
        {"1 > 2 and 3 < 4", -1},
        {"(1 > 2) and (3 < 4)", 0},
        {"5 or 2", 7},
        {"6 and 3", 2},
        {"0 not 0", -1},
        {"sin(90)", 1, true},
        {"sin(90)", 0.894},
        {"sin (90)", 0.894},
        {"deg(pi)", 180.0004},
        {"deg(pi)", 180.0004, true},
        {"cosh(0)", 1},
        {"tanh(0)", 0},
        {"min(3, 5)", 3},
        {"max(3, 5)", 5},
        {"mod(7, 3)", 1},
        {"logn(8, 2)", 3},
        {"log10(1000)", 3},
        {"min(1 + 2, 5)", 3},
        {"2pi", 6.2832},
        {"1 2", 12},
        {"+5", 5},
        {"abs(-2.5) + int(-1.5) + fix(-1.5) + sgn(-3)", -1.5},
        {"sqr(16) + exp(0) + ln(1)", 5},
        {"arcsin(0.5)", 30, true},
        {"arccotan(0)", 90, true},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(Resolver(c.expr, c.grados), c.esperado, 0.0005) << c.expr << (c.grados ? " (degrees)" : "");
}

TEST(clsEquation, FailuresKeepThePreviousSolution) {
    // Division by zero, domain errors, an unbalanced bracket, unknown text, an empty expression,
    // an empty call and an overflow all leave the last good solution, 4. "2 ^ -1" fails where "2 ^
    // (-1)" gives 0.5.
    for (const char* mala : {"5 / 0", "sqr(-1)", "log(0)", "2 ^ -1", "(1+2", "'nadie' + 1", "7 \\ 0", "mod(1, 0)",
                             "arcsin(1)", "", "min()", "99999999999999 * 99999999999999"}) {
        clsEquation eq;
        eq.Equation("2 + 2");
        ASSERT_EQ(eq.Solution(), 4);
        eq.Equation(mala);
        EXPECT_EQ(eq.Solution(), 4) << mala;
    }
    // An evaluator that never got an equation solves to 0.
    EXPECT_EQ(clsEquation().Solution(), 0);
}

TEST(clsEquation, VariablesAreBoundWhenRead) {
    clsEquation eq;
    eq.Varotros("precio", vb::Variant(10.5));
    eq.Varotros("iva", vb::Variant::Long(21));
    eq.Equation("precio * (1 + iva / 100)");
    // 10.5 × (1 + 21/100) = 12.705. Once IVA is 10, the same text gives 10.5 × 1.1 = 11.55,
    // because values are read at each Solution.
    EXPECT_NEAR(eq.Solution(), 12.705, 1e-9);
    eq.Varotros("IVA", vb::Variant::Long(10));  // names ignore case; the next solution re-reads
    EXPECT_NEAR(eq.Solution(), 11.55, 1e-9);
    // "IVA" replaced "iva" rather than adding a third name, and VarName, 1-based, returns the
    // later spelling.
    EXPECT_EQ(eq.VarCount(), 2);
    EXPECT_EQ(eq.VarName(1), "precio");
    EXPECT_EQ(eq.VarName(2), "IVA");
    EXPECT_EQ(eq.VarName(0), "");
    EXPECT_EQ(eq.VarName(3), "");

    clsEquation pegado;
    pegado.Varotros("x", vb::Variant::Long(3));
    pegado.Equation("2x");
    EXPECT_EQ(pegado.Solution(), 23);  // the value is copied next to the digit
    pegado.Varotros("x", vb::Variant::Long(-3));
    pegado.Equation("x^2");
    // -3 substituted into "x^2" reads like "-3 ^ 2", with the minus applied after ^, hence -9.
    EXPECT_EQ(pegado.Solution(), -9);
}

TEST(clsEquation, TextValuesCompareByNumber) {
    clsEquation eq;
    eq.Varstr("nombre", "pepe");
    eq.Varstr("otro", "pepe");
    eq.Equation("(nombre = 'pepe') and (otro = nombre)");
    // Two variables holding the same text compare equal to each other and to the literal.
    EXPECT_EQ(eq.Solution(), -1);
    eq.Equation("nombre = 'juan'");
    double antes = eq.Solution();
    EXPECT_EQ(antes, -1);  // 'juan' stays a name that no variable holds: no result
}

TEST(clsEquation, ReadingIntoTokens) {
    clsEquation eq;
    eq.Equation("2 + 3 * 4");
    eq.VarCount();
    EXPECT_EQ(eq.Tokens(), (std::vector<std::string>{"2", "+", "3", "*", "4"}));
    // Orden lists 1-based token positions of the operators in the order they run: * at 4 before +
    // at 2.
    EXPECT_EQ(eq.Orden(), (std::vector<std::int32_t>{4, 2}));

    eq.Equation("random(1,6) + rand(6)");
    eq.VarCount();
    // A function name is kept with its opening bracket as one token. Counting "1", ",", "6", ")"
    // and "+" puts "rand(" at index 6.
    EXPECT_EQ(eq.Tokens().front(), "random(");
    EXPECT_EQ(eq.Tokens()[6], "rand(");

    eq.Equation("pi or e");
    eq.VarCount();
    EXPECT_EQ(eq.Tokens(), (std::vector<std::string>{"pi", "or", "e"}));

    eq.Varotros("a", vb::Variant::Long(1));
    eq.Equation("(1+2");
    EXPECT_EQ(eq.VarCount(), 1);  // unbalanced: not read, the held variables still count
}

class BaseEnMemoria : public clsEquation::BaseVariables {
public:
    // Missing names give an empty Variant, and every read is counted in lecturas.
    vb::Variant ValorVariable(std::string_view nombre) override {
        ++lecturas;
        auto it = valores.find(std::string(nombre));
        return it == valores.end() ? vb::Variant() : it->second;
    }
    void ValorVariable(std::string_view nombre, const vb::Variant& valor) override {
        valores[std::string(nombre)] = valor;
    }
    std::map<std::string, vb::Variant> valores;
    int lecturas = 0;
};

TEST(clsEquation, VariablesComeFromAndGoToTheDatabase) {
    auto db = std::make_shared<BaseEnMemoria>();
    db->valores["tarifa"] = vb::Variant(2.5);
    clsEquation eq;
    // After Inicializar, names not held locally are read from the source. "tarifa" 2.5 times 4
    // gives 10.
    eq.Inicializar(db);
    eq.Equation("tarifa * 4");
    EXPECT_EQ(eq.Solution(), 10);
    vb::Variant v;
    EXPECT_TRUE(eq.ExisteVariable("tarifa", v));
    eq.Varotros("nueva", vb::Variant::Long(7));
    EXPECT_EQ(vb::CLng(db->valores["nueva"]), 7);
    // Varotros writes through to the source. Varstr of an unknown name returns "" and leaves an
    // entry for it there.
    EXPECT_EQ(eq.Varstr("falta"), "");
    EXPECT_TRUE(db->valores.count("falta"));
    vb::Variant sin_tocar = vb::Variant("x");
    // Without a source, ExisteVariable is false and does not touch the out value.
    EXPECT_FALSE(clsEquation().ExisteVariable("nunca", sin_tocar));
    EXPECT_EQ(vb::CStr(sin_tocar), "x");
}

}  // namespace
