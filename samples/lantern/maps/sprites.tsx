<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="sprites" tilewidth="16" tileheight="24" tilecount="24" columns="8" objectalignment="bottomleft">
 <image source="../sprites.png" trans="ff00ff" width="128" height="72"/>
</tileset>
