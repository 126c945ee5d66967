// tools/jetsql run as a person runs it: statements on standard input, rows and counts
// on standard output, Jet's numbers on standard error and in the exit status.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/platform/jet/dao/DaoFixture.h"

namespace jet::testing {
namespace {

class JetSqlToolTest : public DaoTest {
protected:
    struct Result {
        int status = -1;
        std::string out, err;
    };
    // Builds one shell command line. The program path (JETSQL_PROGRAM) and the three files are
    // wrapped in single quotes, and input, output and errors are redirected through in.sql,
    // out.txt and err.txt in the test's folder. args is pasted in unquoted, so callers quote any
    // path themselves, as both tests do.
    Result Run(const std::string& args, const std::string& input) {
        std::ofstream(PathOf("in.sql")) << input;
        const std::string command = std::string("'") + JETSQL_PROGRAM + "' " + args + " < '" + PathOf("in.sql") +
                                    "' > '" + PathOf("out.txt") + "' 2> '" + PathOf("err.txt") + "'";
        Result r;
        const int raw = std::system(command.c_str());
        // WIFEXITED and WEXITSTATUS decode the wait status that std::system returns. A program
        // ended any other way, such as by a signal, reports -1, which is also the default.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Slurp(PathOf("out.txt"));
        r.err = Slurp(PathOf("err.txt"));
        return r;
    }
    // Reads the whole file into a string. A file that cannot be opened gives an empty string.
    static std::string Slurp(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(JetSqlToolTest, RunsStatementsAndPrintsRowsAndCounts) {
    const std::string db = "'" + PathOf("t.mdb") + "'";
    // --create makes the file before the statements run. Each statement prints one line of output:
    // 0 rows affected for CREATE TABLE and 1 for each INSERT. A statement spread over lines, or
    // one whose ';' stands alone on the next line, still counts once, and the comment line prints
    // nothing.
    const Result made = Run("--create " + db,
                            "CREATE TABLE Art (Id COUNTER PRIMARY KEY, Nombre TEXT(20), Precio CURRENCY,\n"
                            "  Alta DATETIME);\n"
                            "INSERT INTO Art (Nombre, Precio, Alta) VALUES ('chocolate', 2.5, #2024/01/05 10:30:00#);\n"
                            "INSERT INTO Art (Nombre) VALUES ('Caña');\n"
                            "-- a comment line\n"
                            "INSERT INTO Art (Nombre, Precio) VALUES ('Cafe', 1)\n"
                            ";\n");
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "0 rows affected\n1 rows affected\n1 rows affected\n1 rows affected\n");

    // Opens the same file without --create. A SELECT prints a tab-separated header, its rows, Null
    // for empty values and "(n rows)". BEGIN and ROLLBACK print nothing. The UPDATE reports 3 rows
    // but is undone, and Count of Id > 1 gives 2.
    const Result read = Run(db,
                            "SELECT Nombre, Precio, Alta FROM Art ORDER BY Nombre;\n"
                            "BEGIN;\n"
                            "UPDATE Art SET Precio = Precio * 2;\n"
                            "ROLLBACK;\n"
                            "SELECT Count(*) AS N FROM Art WHERE Id > 1;\n");
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out,
              "Nombre\tPrecio\tAlta\n"
              "Cafe\t1\tNull\n"
              "Caña\tNull\tNull\n"
              "chocolate\t2.5\t2024/01/05 10:30:00\n"
              "(3 rows)\n"
              "3 rows affected\n"
              "N\n2\n(1 rows)\n");
}

// A failed statement does not stop the run: the bare table name that follows still prints its
// rows. It does make the exit status 1. rfind(prefix, 0) == 0 checks that standard error starts
// with the Jet number. A database that cannot be opened ends with status 2.
TEST_F(JetSqlToolTest, ReportsJetNumbersAndGoesOn) {
    MakeArticulos("a.mdb", {{"Cafe", 1.2}})->Close();
    const Result r = Run("'" + PathOf("a.mdb") + "'",
                         "SELECT * FROM Nada;\n"
                         "Articulos;\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("error 3078: ", 0), 0u) << r.err;
    EXPECT_NE(r.out.find("Cafe"), std::string::npos);
    const Result missing = Run("'" + PathOf("nada.mdb") + "'", "");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.rfind("error 3024: ", 0), 0u) << missing.err;
}

}  // namespace
}  // namespace jet::testing
