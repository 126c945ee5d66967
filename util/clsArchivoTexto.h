#pragma once
// A text file held as lines in memory: create or load the lines, move a current-line
// cursor, read or replace the current line, append lines, and save the whole with a
// line terminator of the caller's choice.
//
// No member raises: failures land in ErrorNum/ErrorMsg, which every operation that can
// fail clears first. Files are CP1252 bytes (a file that is valid UTF-8 is read as
// UTF-8); paths may be written as the program wrote them ("C:\FEROLT\x.txt").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class clsArchivoTexto {
public:
    // The object error base plus 1 to 5.
    static constexpr std::int32_t kErrNoExiste = static_cast<std::int32_t>(0x80040001u);
    static constexpr std::int32_t kErrNadaQueGrabar = static_cast<std::int32_t>(0x80040002u);
    static constexpr std::int32_t kErrSinArchivo = static_cast<std::int32_t>(0x80040003u);
    static constexpr std::int32_t kErrNoSeEscribe = static_cast<std::int32_t>(0x80040004u);
    static constexpr std::int32_t kErrCrear = static_cast<std::int32_t>(0x80040005u);

    // Characters per file access; 0 means 32768 and more than 65535 means 65535.
    std::int32_t BlockSize = 32768;
    std::int32_t ErrorNum = 0;
    std::string ErrorMsg;

    // lLineCount empty lines in place of the current ones; a count below 1 keeps the
    // lines and sets kErrCrear "Error". The current line does not move.
    void CreateNew(std::int32_t lLineCount);

    // The current line; "" when the cursor is outside 1..count.
    std::string Text() const;
    // Replaces the current line; nothing when the cursor is outside 1..count.
    void Text(std::string_view szText);

    void AppendLine(std::string_view text);
    std::int32_t CurLine() const { return m_cur_line; }
    // Moves the cursor, never beyond the count.
    void CurLine(std::int32_t linea);
    // Adds one empty line at the end and makes it current.
    void AddLine();
    std::int32_t LineCount() const { return static_cast<std::int32_t>(m_lines.size()); }

    // Lines split at CR LF, CR or LF; text after the last terminator is the last line.
    // An empty, missing or unreadable file sets kErrNoExiste "File Does Not Exist" and
    // keeps the lines. The cursor does not move.
    void Load(std::string_view szFileName);
    // Writes every line followed by tmpEnter, replacing the file as a whole (a failed
    // save leaves the old file as it was). No lines: kErrNadaQueGrabar; no name:
    // kErrSinArchivo; a file that cannot be written: kErrNoSeEscribe.
    void Save(std::string_view szFileName, std::string_view tmpEnter);

private:
    void Limpiar();
    std::size_t Bloque() const;

    std::vector<std::string> m_lines;
    std::int32_t m_cur_line = 0;
};
