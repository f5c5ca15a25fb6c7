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
<context>
    <name>VaultSealerChoice</name>
    <message>
        <source>unlock your vault</source>
        <translation>mở khóa kho bí mật của bạn</translation>
    </message>
    <message>
        <source>This computer has no TPM 2.0 security chip that Quillvane can use. Quillvane keeps its vault key in that chip.</source>
        <translation>Máy tính này không có chip bảo mật TPM 2.0 nào mà Quillvane dùng được. Quillvane giữ khóa của kho bí mật trong chip đó.</translation>
    </message>
    <message>
        <source>Can&apos;t access the TPM master key: %1</source>
        <translation>Không truy cập được khóa chủ trong TPM: %1</translation>
    </message>
</context>
<context>
    <name>quillvane::MainWindow</name>
    <message>
        <source>try-out: software TPM</source>
        <translation>dùng thử: TPM phần mềm</translation>
    </message>
</context>
</TS>
