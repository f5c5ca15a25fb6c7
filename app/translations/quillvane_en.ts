<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Alerts</name>
    <message numerus="yes">
        <source>Delete %n items permanently?</source>
        <translation>
            <numerusform>Delete %n item permanently?</numerusform>
            <numerusform>Delete %n items permanently?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PassphraseRules</name>
    <message numerus="yes">
        <source>%n bits</source>
        <translation>
            <numerusform>%n bit</numerusform>
            <numerusform>%n bits</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PreferenceChoices</name>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n backups</source>
        <translation>
            <numerusform>%n backup</numerusform>
            <numerusform>%n backups</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RelativeTimeText</name>
    <message numerus="yes">
        <source>%n seconds ago</source>
        <translation>
            <numerusform>%n second ago</numerusform>
            <numerusform>%n seconds ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>%n minute ago</numerusform>
            <numerusform>%n minutes ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>%n hour ago</numerusform>
            <numerusform>%n hours ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n weeks ago</source>
        <translation>
            <numerusform>%n week ago</numerusform>
            <numerusform>%n weeks ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n months ago</source>
        <translation>
            <numerusform>%n month ago</numerusform>
            <numerusform>%n months ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n years ago</source>
        <translation>
            <numerusform>%n year ago</numerusform>
            <numerusform>%n years ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n seconds</source>
        <translation>
            <numerusform>in %n second</numerusform>
            <numerusform>in %n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minutes</source>
        <translation>
            <numerusform>in %n minute</numerusform>
            <numerusform>in %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hours</source>
        <translation>
            <numerusform>in %n hour</numerusform>
            <numerusform>in %n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n days</source>
        <translation>
            <numerusform>in %n day</numerusform>
            <numerusform>in %n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n weeks</source>
        <translation>
            <numerusform>in %n week</numerusform>
            <numerusform>in %n weeks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n months</source>
        <translation>
            <numerusform>in %n month</numerusform>
            <numerusform>in %n months</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n years</source>
        <translation>
            <numerusform>in %n year</numerusform>
            <numerusform>in %n years</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::BackupManager</name>
    <message numerus="yes">
        <source>Exported %Ln items to %1.</source>
        <translation>
            <numerusform>Exported %Ln item to %1.</numerusform>
            <numerusform>Exported %Ln items to %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %Ln items, skipped %L1 that were newer here.</source>
        <translation>
            <numerusform>Imported %Ln item, skipped %L1 that were newer here.</numerusform>
            <numerusform>Imported %Ln items, skipped %L1 that were newer here.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::CodeListEditor</name>
    <message numerus="yes">
        <source>%n codes found</source>
        <translation>
            <numerusform>%n code found</numerusform>
            <numerusform>%n codes found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n codes found · %1 marked used</source>
        <translation>
            <numerusform>%n code found · %1 marked used</numerusform>
            <numerusform>%n codes found · %1 marked used</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::ExpiryNotifier</name>
    <message numerus="yes">
        <source>Expires in %n days.</source>
        <translation>
            <numerusform>Expires in %n day.</numerusform>
            <numerusform>Expires in %n days.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::ImportDialog</name>
    <message numerus="yes">
        <source>%n items, created %1.</source>
        <translation>
            <numerusform>%n item, created %1.</numerusform>
            <numerusform>%n items, created %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::ItemDetailView</name>
    <message numerus="yes">
        <source>%1 — %n previous</source>
        <translation>
            <numerusform>%1 — %n previous</numerusform>
            <numerusform>%1 — %n previous</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::RecoveryCodesSection</name>
    <message numerus="yes">
        <source>Only %n codes left — generate a new set</source>
        <translation>
            <numerusform>Only %n code left — generate a new set</numerusform>
            <numerusform>Only %n codes left — generate a new set</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::RotateDialog</name>
    <message numerus="yes">
        <source>The current value is kept in History. Expiry will be set to %n days from now.</source>
        <translation>
            <numerusform>The current value is kept in History. Expiry will be set to %n day from now.</numerusform>
            <numerusform>The current value is kept in History. Expiry will be set to %n days from now.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillvane::StatusBar</name>
    <message numerus="yes">
        <source>Last backup %n days ago</source>
        <translation>
            <numerusform>Last backup %n day ago</numerusform>
            <numerusform>Last backup %n days ago</numerusform>
        </translation>
    </message>
</context>
</TS>