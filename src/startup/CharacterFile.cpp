#include "startup/CharacterFile.h"

QByteArray CharacterFileBytes(int choice)
{
    QByteArray bytes(kCharacterFileSize, '\0');
    if (choice >= 1 && choice <= 3) {
        bytes[0] = 1;
        bytes[1] = static_cast<char>(choice - 1);
    }
    return bytes;
}

std::optional<int> CharacterFromBytes(const QByteArray &bytes)
{
    // Every file this program writes has both bytes; a shorter one is not a
    // character file it can trust.
    if (bytes.size() < 2)
        return std::nullopt;
    if (bytes[0] == 0)
        return 0;
    const int character = static_cast<uchar>(bytes[1]);
    if (character > 2)
        return std::nullopt;
    return character + 1;
}

bool IsCharacterFile(const QByteArray &content)
{
    return content.size() == kCharacterFileSize;
}
