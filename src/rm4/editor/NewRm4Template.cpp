#include "rm4/editor/NewRm4Template.h"

#include <QList>

QByteArray NewRM4Text()
{
    const QByteArray servoHomeAndPower = QByteArray("0x0000,0x0064,").repeated(12);
    const QList<QByteArray> lines = {
        "<medit>",
        "\t<format data=\"1\"/>",
        "</medit>",
        "",
        "",
        "<medit>",
        "\t<block name=\"\" type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>",
        "</medit>",
        "<jump adr=\"0x00000121\"/>",
        "",
        "",
        "<medit>",
        "\t<block name=\"   END   \" type=\"4\" xpos=\"50\" ypos=\"800\" bluearrow=\"16\" redarrow=\"46\"/>",
        "</medit>",
        "<return/>",
        "",
        "",
        "<medit>",
        "\t<block name=\"POSE 0\" type=\"0\" xpos=\"491\" ypos=\"740\" bluearrow=\"6\" redarrow=\"6\"/>",
        "</medit>",
        "<mem_w size=\"2\" adr=\"0x0a00\">",
        "\t" + servoHomeAndPower,
        "\t" + servoHomeAndPower,
        "\t" + QByteArray("0x0000,").repeated(16)
            + "0x00aa,0x004b,0x0000,0x00aa,0x004b,0x0000,0x0000,0x0000,",
        "\t" + QByteArray("0x0000,").repeated(24),
        "\t" + QByteArray("0x0000,").repeated(24),
        "\t" + QByteArray("0x0000,").repeated(7) + "0x0000",
        "</mem_w>",
        "<mem_w size=\"2\" adr=\"0x0b00\">0x000a</mem_w>",
        "<wait size=\"1\" adr=\"0x0b43\"/>",
        "<jump adr=\"0x000000a8\"/>",
        "",
        "",
    };
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}
