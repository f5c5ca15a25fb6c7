<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
<context>
    <name>StartupAlert</name>
    <message>
        <source>Quillvane can&apos;t open the vault</source>
        <translation>Quillvane không mở được kho bí mật</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Thoát</translation>
    </message>
</context>
</TS>
