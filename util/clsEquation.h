#pragma once
// Computes the value of an arithmetic and logical expression written as text, such as
// "precio * (1 + iva / 100)" or "(total >= 100) and (clientes > 2)".
//
// When the expression is read, every variable name in it is replaced by the variable's
// current value as text and text values by small whole numbers, so the evaluation only
// sees numbers, operators, parentheses, function calls and a few constant names.
// Precedence is a priority per token, raised by 7 for every level of parentheses; the
// evaluation applies the tokens in descending priority. Every operand passes through
// vb::Currency, so a solution has at most four decimals. Solve never raises: a failure
// (unbalanced parentheses, unknown name, division by zero, a domain error, overflow)
// leaves the previous solution in place.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"
#include "util/CollEx.h"

class clsEquation {
public:
    // Where variables missing from memory are fetched and every stored one is written.
    class BaseVariables {
    public:
        virtual ~BaseVariables() = default;
        // Empty when the database has no such variable.
        virtual vb::Variant ValorVariable(std::string_view nombre) = 0;
        virtual void ValorVariable(std::string_view nombre, const vb::Variant& valor) = 0;
    };

    clsEquation();

    // Keeps the database for variable storage; without it variables live in memory only.
    void Inicializar(std::shared_ptr<BaseVariables> db);

    // Angles of the trigonometric functions in degrees (default radians).
    bool Degrees() const { return m_grados; }
    void Degrees(bool valor);

    // Assigns the expression (lower-cased; "<<" "==" ">>" "=>" "=<" "><" normalised).
    void Equation(std::string_view texto);

    // Number of variables held in memory, after reading the expression when needed (an
    // error of the reading, such as a database failure, reaches the caller).
    std::int32_t VarCount();
    // Name of the index-th variable held (1-based, in storing order); "" out of range.
    std::string VarName(std::int32_t indice);

    // The solution, evaluating first when stale; 0 before any successful evaluation.
    double Solution();
    // Evaluates the expression and stores the solution; raises nothing.
    void Solve();

    // True when the variable is held in memory; then valor receives it.
    bool ExisteVariable(std::string_view nombre, vb::Variant& valor) const;
    // The variable's value: from memory, else fetched from the database (Empty without
    // one) and stored. Raises nothing.
    vb::Variant Varotros(std::string_view nombre);
    // Stores a variable (moved to the end of the storing order; written to the database).
    void Varotros(std::string_view nombre, const vb::Variant& valor);
    // As Varotros, as text.
    std::string Varstr(std::string_view nombre);
    void Varstr(std::string_view nombre, std::string_view valor);

    // Tokens of the last reading and their evaluation order (1-based positions).
    const std::vector<std::string>& Tokens() const { return m_tokens; }
    const std::vector<std::int32_t>& Orden() const { return m_orden; }

private:
    void Leer();
    std::string Sustituir(const std::string& texto);
    bool Trocear(const std::string& texto);
    void Guardar(std::string_view nombre, const vb::Variant& valor);

    bool m_solucion_vieja = false;
    bool m_leida = true;
    std::set<std::string, std::less<>> m_reservadas;
    std::unique_ptr<CollEx> m_variables;
    std::string m_texto;
    bool m_grados = false;
    double m_solucion = 0.0;
    std::vector<std::string> m_tokens;
    std::vector<std::int32_t> m_prioridades;
    std::vector<std::int32_t> m_orden;
    std::int32_t m_prioridad_maxima = 7;
    std::shared_ptr<BaseVariables> m_db;
    std::uint32_t m_semilla_rnd = 0x50000;
};
